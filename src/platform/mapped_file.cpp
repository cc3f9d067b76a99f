#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int openRegularFile(const char* fileName, size_t* size) {
    int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    *size = size_t(info.st_size);
    return fd;
}

MappedFile::~MappedFile() {
    if (mapping) munmap(mapping, size);
}

bool mapRegularFile(const char* fileName, size_t limit, MappedFile* file) {
    size_t size;
    int fd = openRegularFile(fileName, &size);
    if (fd < 0) return false;
    if (size > limit) size = limit;
    bool ok = true;
    if (size > 0) {
        void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        ok = mapping != MAP_FAILED;
        if (ok) {
            file->mapping = mapping;
            file->data = static_cast<const char*>(mapping);
            file->size = size;
        }
    }
    close(fd);
    return ok;
}

void releaseMappedPages(const MappedFile& file, size_t begin, size_t end) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    begin = begin / page * page;
    end = (end < file.size ? end : file.size) / page * page;
    if (file.mapping && begin < end) madvise(static_cast<char*>(file.mapping) + begin, end - begin, MADV_DONTNEED);
}
