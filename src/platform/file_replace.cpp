/*
 * Creates files where nothing is, and replaces old ones by writing a ".tmp" sibling, syncing it
 * and renaming it over the target. A save gets its target from saveTarget and hands it to
 * replaceFile; a file written as it goes uses createKeepingOld, which moves the old one to ".bak"
 * first. Reasons travel in errno, so cleanup steps store it and put it back.
 */
#include "platform/file_replace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/play_storage.h"
#include "platform/regular_file.h"
#include "platform/rename_over.h"

namespace {
int (*syncFile)(int fd) = fsync;
}  // namespace

void setFileSync(int (*sync)(int fd)) { syncFile = sync ? sync : fsync; }

int createNewFile(const std::string& path, mode_t mode) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int createFirstFreeName(const std::string& stem, const std::string& extension, int most, std::string& name) {
    for (int n = 1; n <= most; ++n) {
        name = n == 1 ? stem + extension : stem + "-" + std::to_string(n) + extension;
        const int fd = createNewFile(name);
        // Just a taken name leads to the next number; another error, such as a folder that refuses
        // writing, would meet each number alike and ends the search.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string keepingOldRefusal(const std::string& path) {
    const PathTarget here = pathTargetHere(path);
    if (!here.problem.empty()) return here.problem;
    const PathTarget backup = pathTargetHere(path + ".bak");
    // A bad ".bak" matters only when there is a file to move onto it.
    if (here.exists && !backup.problem.empty()) return "the file there can't be kept as " + backup.path + ": " + backup.problem;
    return "";
}

int createKeepingOld(const std::string& path, std::string& why) {
    why = keepingOldRefusal(path);
    if (!why.empty()) return -1;
    const std::string backup = path + ".bak";
    const bool keep = pathTargetHere(path).exists;
    if (keep && !renameOver(path.c_str(), backup.c_str())) {
        why = "the file there can't be kept as " + backup + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = createNewFile(path);
    if (fd >= 0) return fd;
    const int error = errno;
    why = std::strerror(error);
    // Nothing was written: the old file goes back under its name, unless
    // something else took the name meanwhile.
    if (keep && error != EEXIST) renameOver(backup.c_str(), path.c_str());
    errno = error;
    return -1;
}

void removeStaleTemp(const std::string& temp) {
    struct stat s;
    if (lstat(temp.c_str(), &s) == 0 && (S_ISREG(s.st_mode) || S_ISLNK(s.st_mode))) unlink(temp.c_str());
}

bool replaceFile(const PathTarget& target, const std::function<bool(std::FILE*)>& write) {
    std::string temp = target.path + ".tmp";
    // createNewFile refuses a taken name, so a leftover from a killed write would block each later
    // save.
    removeStaleTemp(temp);
    mode_t mode = target.exists ? (target.info.st_mode & 0777) : 0666;
    int fd = createNewFile(temp, mode);
    if (fd < 0) return false;
    // The umask may have cleared bits at creation, so the old mode is set again: 0664 under umask
    // 022 would otherwise come out as 0644.
    std::FILE* f = (!target.exists || fchmod(fd, mode) == 0) ? fdopen(fd, "w") : nullptr;
    if (!f) {
        int error = errno;
        close(fd);
        unlink(temp.c_str());
        errno = error;
        return false;
    }
    // The order matters: fflush hands stdio's buffer to the kernel, then the sync puts it on disk.
    // Renaming before that could leave the name on incomplete data after a power cut.
    bool ok = write(f) && std::fflush(f) == 0 && !std::ferror(f) && syncFile(fd) == 0;
    // `write` may return false without setting errno; EIO then stands in, so a failure never
    // reports 0.
    int error = ok ? 0 : (errno ? errno : EIO);
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && !renameOver(temp.c_str(), target.path.c_str())) {
        ok = false;
        error = errno;
    }
    if (!ok) unlink(temp.c_str());
    if (ok) keepWrittenFiles();
    errno = error;
    return ok;
}

bool unreadableFile(const PathTarget& target) {
    if (!target.exists) return false;
    int fd = openWithoutBlocking(target.path.c_str());
    if (fd >= 0) close(fd);
    // A file that vanished since the lookup doesn't count: nothing is left there to lose.
    return fd < 0 && errno != ENOENT;
}

PathTarget saveTarget(const std::string& path, bool followLink) {
    PathTarget target = followLink ? resolvePathTarget(path) : pathTargetHere(path);
    if (target.problem.empty() && unreadableFile(target))
        target.problem = std::string("the file there can't be read (") + std::strerror(errno) +
                         "), and saving would replace it for good";
    return target;
}

bool copyFileInto(const std::string& from, std::FILE* to) {
    int fd = openWithoutBlocking(from.c_str(), O_NOFOLLOW);
    std::FILE* in = fd >= 0 ? fdopen(fd, "r") : nullptr;
    if (!in) {
        if (fd >= 0) close(fd);
        return false;
    }
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, to);
    // The result covers reading alone; a failed fwrite stays in the error flag of `to`, which
    // replaceFile tests when the stream is its own.
    bool ok = !std::ferror(in);
    std::fclose(in);
    return ok;
}
