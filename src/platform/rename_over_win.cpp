#include "platform/rename_over.h"

#include <windows.h>

#include <cerrno>

#include "platform/utf8_win.h"

// Windows' rename refuses an existing target: MoveFileEx replaces it, and
// with write-through returns only once the move is on the disk.
bool renameOver(const char* from, const char* to) {
    if (MoveFileExW(wideFromUtf8(from).c_str(), wideFromUtf8(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = GetLastError();
    errno = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
            : error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES
            : error == ERROR_DISK_FULL ? ENOSPC : EIO;
    return false;
}
