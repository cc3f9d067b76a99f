#include "platform/memory_file.h"

#include <sys/mman.h>

#include <cstdlib>

int openMemoryFile(const char* name) { return memfd_create(name, MFD_CLOEXEC); }

bool writtenBytes(const std::function<void(std::FILE*)>& write, std::string& bytes) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    if (!f) return false;
    write(f);
    const bool ok = std::fclose(f) == 0 && data;
    bytes = ok ? std::string(data, size) : "";
    std::free(data);
    return ok;
}
