// demo_source.h on Windows and in the browser: regular files only (neither
// has a FIFO a shell hands over by name, nor /proc/self/fd to reopen a file
// from its descriptor), each cursor opening the file by its name. The
// build names the platform (VILAROTA_DEMO_PLATFORM: windows, web).
#include "shell/demo_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_replace.h"

const char* const kDemoPlatform = VILAROTA_DEMO_PLATFORM;

namespace {

bool sourceFails(DemoSource& source, const std::string& why) {
    source.error = source.path + ": " + why;
    closeDemoSource(source);
    return false;
}

}  // namespace

std::string demoOutputRefusal(const char* path) { return keepingOldRefusal(path); }

std::FILE* openDemoOutput(const char* path, std::string& why) {
    const int fd = createKeepingOld(path, why);
    std::FILE* file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (fd >= 0 && !file) {
        why = std::strerror(errno);
        close(fd);
    }
    return file;
}

bool openDemoSource(DemoSource& source, const char* path) {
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
    source.fd = -1;
}

std::FILE* openDemoCursor(const DemoSource& source) {
    return source.fd >= 0 ? std::fopen(source.path.c_str(), "rb") : nullptr;
}
