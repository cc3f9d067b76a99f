// The Windows side of demo_source.h: regular files only (Windows has no FIFO
// a shell hands over by name), each cursor opening the file by its name.
#include "shell/demo_source.h"

#include <cerrno>
#include <cstring>

#include "platform/file_replace.h"

const char* const kDemoPlatform = "windows";

namespace {

// Set source.path before calling this, as the message starts with it. The constant false lets
// openDemoSource return the call directly.
bool sourceFails(DemoSource& source, const std::string& why) {
    source.error = source.path + ": " + why;
    closeDemoSource(source);
    return false;
}

}  // namespace

std::FILE* openDemoOutput(const char* path, std::string& temp, std::string& why) {
    temp = std::string(path) + ".tmp";
    removeStaleTemp(temp);
    // O_EXCL fails if the name still exists, so a leftover "x.tmp" for "x" has to go first.
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, _S_IREAD | _S_IWRITE);
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!file) {
        // Read errno before close, which may overwrite it.
        why = std::strerror(errno);
        if (fd >= 0) close(fd);
    }
    return file;
}

bool openDemoSource(DemoSource& source, const char* path) {
    // Overwrites fd without closing it, so close a source before reusing it.
    source = DemoSource{};
    source.path = path;
    source.fd = open(path, O_RDONLY | O_CLOEXEC);
    if (source.fd < 0) return sourceFails(source, std::strerror(errno));
    struct stat info;
    if (fstat(source.fd, &info) != 0) return sourceFails(source, std::strerror(errno));
    return S_ISREG(info.st_mode) || sourceFails(source, "not a file");
}

void closeDemoSource(DemoSource& source) {
    if (source.fd >= 0) close(source.fd);
    // The -1 makes a second close do nothing and openDemoCursor return null.
    source.fd = -1;
}

std::FILE* openDemoCursor(const DemoSource& source) {
    // fd only shows that the source is open; reading goes through the new stream.
    return source.fd >= 0 ? std::fopen(source.path.c_str(), "rb") : nullptr;
}
