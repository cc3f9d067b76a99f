/*
 * Opens files without blocking and judges them by fstat on the descriptor, so type and size belong
 * to the file actually opened. readRegularFile builds on the others: openRegularFile gives the
 * size, which is held against the cap, then readUpTo appends at most that many bytes. A descriptor
 * that fails the check is closed here, and readRegularFile closes its own; otherwise it passes to
 * the caller.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>

int openWithoutBlocking(const char* path, int extraFlags) {
    return open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | extraFlags);
}

int openRegularFile(const char* path, size_t* size) {
    int fd = openWithoutBlocking(path);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    *size = size_t(info.st_size);
    return fd;
}

RegularPath openRegularPath(const char* path, bool followLinks) {
    RegularPath r;
    if ((followLinks ? stat(path, &r.info) : lstat(path, &r.info)) != 0) {
        r.error = errno;
        return r;
    }
    r.found = true;
    // O_NOFOLLOW makes the open fail if a link took the file's place after the lstat.
    r.fd = S_ISREG(r.info.st_mode) ? openWithoutBlocking(path, followLinks ? 0 : O_NOFOLLOW) : -1;
    r.error = errno;
    // Something else may have been put there between the stat and the open.
    if (r.fd >= 0 && (fstat(r.fd, &r.info) != 0 || !S_ISREG(r.info.st_mode))) {
        close(r.fd);
        r.fd = -1;
    }
    return r;
}

bool readUpTo(int fd, size_t most, std::string& bytes) {
    const size_t start = bytes.size();
    for (;;) {
        const size_t got = bytes.size() - start;
        if (got >= most) return true;
        // Reads straight into the string: in 64 KB steps, or all that a
        // caller's reserve holds in one go.
        size_t want = bytes.capacity() - bytes.size();
        if (want < 65536) want = 65536;
        // With most at 100000 and 65536 already read, want drops to 34464.
        if (want > most - got) want = most - got;
        const size_t end = bytes.size();
        bytes.resize(end + want);
        ssize_t n = read(fd, &bytes[end], want);
        // Cuts the string back to what arrived, so a failed read leaves no padding behind.
        bytes.resize(end + (n > 0 ? size_t(n) : 0));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
    }
}

WholeFile readRegularFile(const char* path, size_t cap, std::string& bytes) {
    size_t size = 0;
    int fd = openRegularFile(path, &size);
    if (fd < 0) return WholeFile::unreadable;
    WholeFile result = size > cap ? WholeFile::tooLarge : WholeFile::ok;
    try {
        // One allocation for the whole file; the reads then never grow it.
        if (result == WholeFile::ok) bytes.reserve(bytes.size() + size);
        // A file that shrank since the open just ends early: ok, with fewer bytes.
        if (result == WholeFile::ok && !readUpTo(fd, size, bytes)) result = WholeFile::unreadable;
    } catch (const std::bad_alloc&) {
        result = WholeFile::outOfMemory;
    }
    close(fd);
    return result;
}
