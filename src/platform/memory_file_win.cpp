#include "platform/memory_file.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <string>

// Windows has no memory files: a file in the temporary folder that the system
// deletes when it is closed, and keeps in memory while it can.
int openMemoryFile(const char* name) {
    char folder[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH) return -1;
    const std::string path = std::string(folder) + name + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount64()) + ".tmp";
    return _open(path.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY | _O_SHORT_LIVED | _O_NOINHERIT,
                 _S_IREAD | _S_IWRITE);
}
