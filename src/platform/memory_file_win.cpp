#include "platform/memory_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <string>

#include "platform/utf8_win.h"

// Windows has no memory files: a file in the temporary folder that the system
// deletes when it is closed, and keeps in memory while it can.
int openMemoryFile(const char* name) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return -1;
    const std::wstring path = folder + wideFromUtf8(std::string(name) + "-" + std::to_string(GetCurrentProcessId()) +
                                                    "-" + std::to_string(GetTickCount64()) + ".tmp");
    return _wopen(path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY | _O_SHORT_LIVED | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}
