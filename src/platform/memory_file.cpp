/*
 * Makes an anonymous file in memory, closed across any exec.
 */
#include "platform/memory_file.h"

#include <sys/mman.h>

int openMemoryFile(const char* name) { return memfd_create(name, MFD_CLOEXEC); }
