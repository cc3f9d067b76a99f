// Opening and reading files that must be regular: a FIFO would keep the game
// waiting for a writer and a device may never end, so every open here is
// non-blocking and anything but a regular file is turned away before a byte
// is read.
#pragma once
#include <cstddef>
#include <string>
#include <sys/stat.h>

// Opens `path` for reading without waiting, whatever kind of file it is
// (O_RDONLY | O_NONBLOCK | O_CLOEXEC, plus `extraFlags` such as O_NOFOLLOW).
// -1 with errno set when it can't be opened. The caller closes it.
int openWithoutBlocking(const char* path, int extraFlags = 0);

// Opens `path` for reading without waiting and gives its size; -1 when it
// can't be opened or is not a regular file. The caller closes the descriptor.
int openRegularFile(const char* path, size_t* size);

// A path looked at before it is opened: stat first, and the open only when it
// names a regular file, so not even a non-blocking open touches a pipe or a
// device. With `followLinks` false a link is looked at itself (lstat,
// O_NOFOLLOW): it is not a regular file.
struct RegularPath {
    bool found = false;  // stat succeeded; otherwise `error` says why not
    struct stat info {};  // the opened file's own, else what stat saw at the path
    int fd = -1;          // open only when found and regular both before and after the open
    int error = 0;        // errno of the failed stat, or as the open attempt left it
};
RegularPath openRegularPath(const char* path, bool followLinks = true);

// Appends what `fd` holds from its current offset to `bytes`, until the end
// of the file or until `most` bytes were appended; reads that a signal
// interrupts are retried. False on a read error (errno says which), with the
// bytes read before it kept.
bool readUpTo(int fd, size_t most, std::string& bytes);

enum class WholeFile { ok, unreadable, tooLarge, outOfMemory };

// The whole of a regular file at `path`, read only when it is one and holds
// at most `cap` bytes; a larger one is refused before anything is read. A
// file that grows meanwhile is read up to the size it had when opened.
// `unreadable` covers a missing file, any other kind of file and a read error.
WholeFile readRegularFile(const char* path, size_t cap, std::string& bytes);
