/*
 * Takes a non-blocking flock on a file in the working directory, and tells a lock held elsewhere
 * from one that can't be taken. The name is relative, so the process must already be in the play
 * folder.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_path.h"

const char* const folderLockName = "vilarota.lock";

FolderLock lockPlayFolder(std::string& why) {
    // Never through a link, and never waiting on a pipe put in its place.
    const int fd = open(folderLockName, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::string(folderLockName) + " can't be opened (" + std::strerror(errno) + ")";
        return FolderLock::unavailable;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = std::string(folderLockName) + " is " + fileKindName(info.st_mode) + ", not a regular file";
        close(fd);
        return FolderLock::unavailable;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return FolderLock::held;  // the descriptor stays open with the game
    // Stored before close, which may change errno and so turn a taken lock into an unavailable
    // one.
    const int error = errno;
    close(fd);
    if (error == EWOULDBLOCK) return FolderLock::takenByAnother;
    why = std::string(folderLockName) + " can't be locked (" + std::strerror(error) + ")";
    return FolderLock::unavailable;
}
