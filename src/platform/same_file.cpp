#include "platform/same_file.h"

#include <sys/stat.h>

// One file is one inode on one device.
bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}
