// utimensat for the Windows build of the core tests: SetFileTime, whose
// times count 100 ns steps from 1601.
#include <windows.h>

#include <cerrno>
#include <ctime>

namespace {

FILETIME fileTime(const timespec& t) {
    // 11644473600 is the seconds from 1601 to 1970; nanoseconds short of a step are dropped, so
    // 1970 plus 250 ns gives 116444736000000002.
    const unsigned long long steps =
        (static_cast<unsigned long long>(t.tv_sec) + 11644473600ULL) * 10000000ULL + static_cast<unsigned long long>(t.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
}

}  // namespace

int utimensat(int, const char* path, const timespec times[2], int) {
    // Backup semantics lets CreateFileA open a folder as well as a file.
    HANDLE file = CreateFileA(path, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    // Whatever kept the file from opening, the caller sees ENOENT.
    if (file == INVALID_HANDLE_VALUE) {
        errno = ENOENT;
        return -1;
    }
    const FILETIME access = fileTime(times[0]), modified = fileTime(times[1]);
    // The null creation time leaves that one as it was.
    const bool ok = SetFileTime(file, nullptr, &access, &modified) != 0;
    CloseHandle(file);
    if (!ok) errno = EACCES;
    return ok ? 0 : -1;
}
