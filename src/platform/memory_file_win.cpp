#include "platform/memory_file.h"

#include <windows.h>

#include <string>
#include <unistd.h>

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

// Windows has no memory streams: the bytes go through a memory file.
bool writtenBytes(const std::function<void(std::FILE*)>& write, std::string& bytes) {
    const int fd = openMemoryFile("vilarota-bytes");
    std::FILE* f = fd >= 0 ? fdopen(fd, "w+b") : nullptr;
    if (!f) {
        if (fd >= 0) close(fd);
        return false;
    }
    write(f);
    bool ok = std::fflush(f) == 0 && !std::ferror(f) && std::fseek(f, 0, SEEK_SET) == 0;
    bytes.clear();
    char buffer[65536];
    std::size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    ok = ok && !std::ferror(f);
    std::fclose(f);
    if (!ok) bytes.clear();
    return ok;
}
