/*
 * Opens the lock file in the working directory and asks for an exclusive lock on its first byte
 * without waiting.
 */
#include "platform/folder_lock.h"

#include <windows.h>

const char* const folderLockName = "vilarota.lock";

FolderLock lockPlayFolder(std::string& why) {
    // Full sharing lets a second game open the file too, so that LockFileEx refuses it with a lock
    // error, which means takenByAnother.
    const HANDLE file = CreateFileW(L"vilarota.lock", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        why = std::string(folderLockName) + " can't be opened (Windows error " + std::to_string(GetLastError()) + ")";
        return FolderLock::unavailable;
    }
    OVERLAPPED whole{};
    // The handle is left open on success, as closing it would release the lock.
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) return FolderLock::held;
    const DWORD error = GetLastError();
    CloseHandle(file);
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) return FolderLock::takenByAnother;
    why = std::string(folderLockName) + " can't be locked (Windows error " + std::to_string(error) + ")";
    return FolderLock::unavailable;
}
