/*
 * Turns the game's backslash paths into POSIX ones and finds what a name on disk holds. Both
 * public lookups run the same lstat loop and differ just in how many links it may follow, 40 or 0.
 * The loop ends at a regular file, at a name where nothing is, or with a reason in `problem`.
 */
#include "platform/file_path.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "platform/game_folders.h"

std::string platformPath(const char* gamePath) {
    std::string path = gamePath ? gamePath : "";
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    // Installed, the asset folder is elsewhere than the working directory.
    static const std::string assetPrefix = "ArquivosJogo/";
    // Cutting at size() - 1 keeps the slash: with the root /a/ArquivosJogo, "ArquivosJogo/mus.wav"
    // becomes "/a/ArquivosJogo/mus.wav".
    if (!assetRoot().empty() && path.compare(0, assetPrefix.size(), assetPrefix) == 0)
        path = assetRoot() + path.substr(assetPrefix.size() - 1);
    return path;
}

const char* fileKindName(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}

namespace {

std::string readLink(const std::string& link) {
    std::string target(256, '\0');
    for (;;) {
        ssize_t n = readlink(link.c_str(), &target[0], target.size());
        if (n < 0) return "";
        // readlink cuts a long target silently, so a result that fills the whole buffer may be
        // incomplete and is read again with twice the room.
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

// A relative link target is relative to the folder that holds the link.
std::string besideLink(const std::string& link, const std::string& target) {
    if (target.empty() || target[0] == '/') return target;
    std::size_t slash = link.rfind('/');
    return slash == std::string::npos ? target : link.substr(0, slash + 1) + target;
}

}  // namespace

namespace {

PathTarget pathTargetAfter(const std::string& path, int mostLinks) {
    PathTarget t;
    t.path = path;
    for (int links = 0; links <= mostLinks; ++links) {
        if (lstat(t.path.c_str(), &t.info) != 0) {
            // ENOENT is no problem: the name is free to create, so `exists` stays false and
            // `problem` empty.
            if (errno != ENOENT) t.problem = std::strerror(errno);
            return t;
        }
        if (S_ISREG(t.info.st_mode)) {
            t.exists = true;
            return t;
        }
        if (!S_ISLNK(t.info.st_mode) || mostLinks == 0) {
            t.problem = std::string("it is ") + fileKindName(t.info.st_mode) + ", not a regular file";
            return t;
        }
        std::string next = readLink(t.path);
        if (next.empty()) {
            t.problem = std::strerror(errno);
            return t;
        }
        t.path = besideLink(t.path, next);
    }
    // With 40 links allowed the loop looks at 41 names; if the last is still a link it ends here,
    // so a cycle of links can't spin forever.
    t.problem = std::strerror(ELOOP);
    return t;
}

}  // namespace

PathTarget resolvePathTarget(const std::string& path) { return pathTargetAfter(path, 40); }

PathTarget pathTargetHere(const std::string& path) { return pathTargetAfter(path, 0); }
