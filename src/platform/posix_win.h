// The few POSIX names the game's shared files use, given their Windows
// meaning for the MinGW build (cmake/windows.cmake force-includes this file).
// Windows has no symbolic links the game follows, no FIFOs that block an
// open, and no permission bits beyond read-only; files are opened binary.
// Paths are UTF-8 on both systems: the file calls by name take UTF-8 and
// call the wide forms (platform/utf8_win.cpp).
#pragma once
#include <direct.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef __cplusplus
// Declared before the names below are redirected, so the streams' and the
// locales' own open members keep their names.
#include <cstdio>
#include <fstream>
#include <locale>
extern "C" {
#endif
FILE* utf8Fopen(const char* path, const char* mode);
int utf8Open(const char* path, int flags, ...);
int utf8Stat(const char* path, struct stat* info);
int utf8Unlink(const char* path);
int utf8Access(const char* path, int mode);
int utf8Chdir(const char* path);
#ifdef __cplusplus
}
namespace std {
using ::utf8Fopen;
}
#endif
#define fopen(...) utf8Fopen(__VA_ARGS__)
#define open(...) utf8Open(__VA_ARGS__)
#define unlink(...) utf8Unlink(__VA_ARGS__)
#define access(...) utf8Access(__VA_ARGS__)
#define chdir(...) utf8Chdir(__VA_ARGS__)

#define O_NONBLOCK 0
#define O_NOFOLLOW 0
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
#define S_ISLNK(m) 0
#define S_ISSOCK(m) 0

static inline int fsync(int fd) { return _commit(fd); }
static inline int fchmod(int, int) { return 0; }
static inline ssize_t readlink(const char*, char*, size_t) {
    errno = EINVAL;
    return -1;
}

// Windows' stat has no inode, and fstat puts the descriptor where the device
// goes: both are zeroed, so the game knows a file by its path alone there.
static inline int statOnWindows(const char* path, struct stat* info) {
    const int result = utf8Stat(path, info);
    if (result == 0) info->st_dev = info->st_ino = 0;
    return result;
}
static inline int fstatOnWindows(int fd, struct stat* info) {
    const int result = (fstat)(fd, info);
    if (result == 0) info->st_dev = info->st_ino = 0;
    return result;
}
#define stat(path, info) statOnWindows(path, info)
#define fstat(fd, info) fstatOnWindows(fd, info)
static inline int lstat(const char* path, struct stat* info) { return stat(path, info); }
