// The conversions of utf8_win.h, and the narrow file calls of posix_win.h
// given UTF-8 paths: each widens its path and calls the C library's wide form.
// (The narrow forms would read the path in the ANSI code page, where
// "C:\users\joão" is not the folder it names.)
#include "platform/utf8_win.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <direct.h>
#include <io.h>
#include <sys/stat.h>

std::wstring wideFromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 0), L'\0');
    if (length > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

std::string utf8FromWide(const std::wstring& text) {
    if (text.empty()) return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(size_t(length > 0 ? length : 0), '\0');
    if (length > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), narrow.data(), length, nullptr, nullptr);
    return narrow;
}

namespace {
std::wstring wide(const char* path) { return wideFromUtf8(path ? path : ""); }
}  // namespace

extern "C" {

FILE* utf8Fopen(const char* path, const char* mode) { return _wfopen(wide(path).c_str(), wide(mode).c_str()); }

int utf8Open(const char* path, int flags, ...) {
    int mode = 0;
    if (flags & _O_CREAT) {
        va_list rest;
        va_start(rest, flags);
        mode = va_arg(rest, int);
        va_end(rest);
    }
    return _wopen(wide(path).c_str(), flags, mode);
}

int utf8Stat(const char* path, struct stat* info) { return wstat(wide(path).c_str(), info); }
int utf8Unlink(const char* path) { return _wunlink(wide(path).c_str()); }
int utf8Access(const char* path, int mode) { return _waccess(wide(path).c_str(), mode); }
int utf8Chdir(const char* path) { return _wchdir(wide(path).c_str()); }

}  // extern "C"
