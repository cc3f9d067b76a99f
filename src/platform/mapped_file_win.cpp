// The Windows side of mapped_file.h: the file is read whole into memory. A
// file cut short while it is read simply gives fewer bytes, so there is no
// lost page to catch and nothing to release early.
#include "platform/mapped_file.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/regular_file.h"

MappedFile::~MappedFile() { std::free(mapping); }

bool mappedFileWasCut(const MappedFile&) { return false; }

bool mapRegularFile(const char* fileName, size_t limit, MappedFile* file) {
    size_t size;
    int fd = openRegularFile(fileName, &size);
    if (fd < 0) return false;
    if (size > limit) size = limit;
    char* bytes = size > 0 ? static_cast<char*>(std::malloc(size)) : nullptr;
    size_t got = 0;
    bool ok = size == 0 || bytes;
    while (ok && got < size) {
        const int n = read(fd, bytes + got, unsigned(size - got < (1u << 30) ? size - got : (1u << 30)));
        ok = n >= 0;
        if (n <= 0) break;
        got += size_t(n);
    }
    close(fd);
    if (!ok || got == 0) {
        std::free(bytes);
        return ok;
    }
    file->mapping = bytes;
    file->data = bytes;
    file->size = got;
    return true;
}

void releaseMappedPages(const MappedFile&, size_t, size_t) {}
