#include "shell/demo_source.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/file_replace.h"
#include "platform/memory_file.h"

// A regular file is written under its own name, a demo there kept as .bak
// first; a pipe (FIFO) is written straight.
namespace {

bool isPipe(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISFIFO(info.st_mode);
}

// Opened without waiting: with no reader there, the open fails at once. What
// is opened must still be a pipe, whatever was put at the name meanwhile.
int openPipeOutput(const char* path, std::string& why) {
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    why = fd >= 0 ? "it is no longer a pipe" : errno == ENXIO ? "no program reads from that pipe" : std::strerror(errno);
    if (fd >= 0) close(fd);
    return -1;
}

}  // namespace

std::string demoOutputRefusal(const char* path) { return isPipe(path) ? "" : keepingOldRefusal(path); }

std::FILE* openDemoOutput(const char* path, std::string& why) {
    const int fd = isPipe(path) ? openPipeOutput(path, why) : createKeepingOld(path, why);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        why = std::strerror(errno);
        close(fd);
    }
    return file;
}

const char* const kDemoPlatform = "linux";

namespace {

constexpr std::int64_t maxPipedDemoBytes = 1024LL * 1024 * 1024;
constexpr int fifoWriterWaitMs = 10000;

bool sourceFails(DemoSource& source, const std::string& why) {
    source.error = source.path + ": " + why;
    if (source.fd >= 0) close(source.fd);
    source.fd = -1;
    return false;
}

// Waits for the first bytes of a pipe (or for its end). A FIFO that nobody
// has opened for writing reads as ended at once: give a writer ten seconds
// to come, saying so, rather than hanging or refusing in a race.
bool awaitPipe(int fd, DemoSource& source) {
    bool said = false;
    for (int waited = 0;; waited += 100) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0 && (p.revents & POLLIN)) return true;
        if ((p.revents & POLLHUP) != 0) return true;  // a writer came and went: read what it left
        if (waited >= fifoWriterWaitMs) return sourceFails(source, "no program wrote into this pipe within ten seconds");
        if (!said && waited >= 1000) {
            std::fprintf(stderr, "Vilarota: waiting for a program to write the demo into %s\n", source.path.c_str());
            said = true;
        }
    }
}

// A pipe's bytes, copied once into a memory file that both cursors reopen.
bool copyPipe(int in, DemoSource& source) {
    const int copy = openMemoryFile("vilarota-demo");
    if (copy < 0) return sourceFails(source, std::strerror(errno));
    if (!awaitPipe(in, source)) {
        close(copy);
        return false;
    }
    fcntl(in, F_SETFL, fcntl(in, F_GETFL) & ~O_NONBLOCK);
    char buffer[65536];
    std::int64_t total = 0;
    ssize_t got;
    while ((got = read(in, buffer, sizeof buffer)) > 0) {
        total += got;
        if (total > maxPipedDemoBytes || write(copy, buffer, static_cast<std::size_t>(got)) != got) {
            close(copy);
            return sourceFails(source, total > maxPipedDemoBytes ? "more than 1 GB through a pipe; give it as a file"
                                                                 : std::string("could not be copied: ") + std::strerror(errno));
        }
    }
    close(in);
    source.fd = copy;
    return got == 0 || sourceFails(source, std::strerror(errno));
}

}  // namespace

bool openDemoSource(DemoSource& source, const char* path) {
    source = DemoSource{};
    source.path = path;
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    source.fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (source.fd < 0) return sourceFails(source, std::strerror(errno));
    struct stat info;
    if (fstat(source.fd, &info) != 0) return sourceFails(source, std::strerror(errno));
    if (S_ISREG(info.st_mode)) return true;
    if (!S_ISFIFO(info.st_mode)) return sourceFails(source, "not a file or a pipe");
    const int pipeFd = source.fd;
    source.fd = -1;
    return copyPipe(pipeFd, source);
}

void closeDemoSource(DemoSource& source) {
    if (source.fd >= 0) close(source.fd);
    source.fd = -1;
}

std::FILE* openDemoCursor(const DemoSource& source) {
    // The source's own name reopens it with an offset of this cursor's own.
    const std::string own = "/proc/self/fd/" + std::to_string(source.fd);
    return source.fd >= 0 ? std::fopen(own.c_str(), "rb") : nullptr;
}
