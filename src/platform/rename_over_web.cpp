#include "platform/rename_over.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// The browser's in-memory file system keeps the replaced file's name in its
// lookup table after a rename over it: an unlink or a rename of the new file
// later brings the old one back. So the old file goes first, and only once
// the new one is known to be there, so a failed rename loses nothing. The
// page runs one thread and writes the files alone: nobody reads between the
// two steps.
bool renameOver(const char* from, const char* to) {
    struct stat info;
    if (lstat(from, &info) != 0) return false;
    if (unlink(to) != 0 && errno != ENOENT) return false;
    return std::rename(from, to) == 0;
}
