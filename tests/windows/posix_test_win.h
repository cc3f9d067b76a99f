// The POSIX calls the core tests make, for their Windows build under Wine
// (tests/windows/CMakeLists.txt force-includes this file). The temporary
// folders are real; links, FIFOs, forks and limits fail with ENOSYS, and the
// tests that need them are left out by name in scripts/test-windows.sh.
#pragma once
#include <direct.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sys/stat.h>

static inline char* mkdtemp(char* pattern) {
    const size_t length = strlen(pattern);
    if (length < 6) return NULL;
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned value = (unsigned)rand() * 7919u + ++counter * 104729u;
        for (size_t i = length - 6; i < length; ++i, value /= 36) pattern[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
        if (_mkdir(pattern) == 0) return pattern;
        if (errno != EEXIST) return NULL;
    }
    return NULL;
}

static inline int notOnWindows() {
    errno = ENOSYS;
    return -1;
}
static inline int symlink(const char*, const char*) { return notOnWindows(); }
static inline int mkfifo(const char*, int) { return notOnWindows(); }
static inline int mkdir(const char* path, int) { return _mkdir(path); }
static inline unsigned alarm(unsigned) { return 0; }
#define _SC_PAGESIZE 30
static inline long sysconf(int) { return 4096; }
// A stream over a copy of the bytes, in a temporary file.
static inline FILE* fmemopen(void* bytes, size_t size, const char*) {
    FILE* f = tmpfile();
    if (f && (fwrite(bytes, 1, size, f) != size || fseek(f, 0, SEEK_SET) != 0)) {
        fclose(f);
        return NULL;
    }
    return f;
}
#define SIGKILL 9
static inline int kill(int, int) { return notOnWindows(); }

// Sets a file's access and modification times, to Windows' 100 ns steps
// (posix_test_win.cpp).
#include <time.h>
#define AT_FDCWD (-100)
int utimensat(int folder, const char* path, const struct timespec times[2], int flags);
