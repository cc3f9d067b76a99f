#include "platform/rename_over.h"

#include <cstdio>

// rename(2) replaces the target atomically.
bool renameOver(const char* from, const char* to) { return std::rename(from, to) == 0; }
