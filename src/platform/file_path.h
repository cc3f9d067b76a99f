// Paths: asset paths are written the way the game names them
// ("ArquivosJogo\mus.wav") and turned into the platform's own here (under the
// asset root of game_folders.h when the game is installed); and where a
// path leads once its symbolic links are followed, for writers that must not
// replace a link or write into a pipe or a device.
#pragma once
#include <string>
#include <sys/stat.h>

std::string platformPath(const char* gamePath);

// The end of a path's chain of symbolic links.
struct PathTarget {
    std::string path;     // the last name in the chain: the file a write replaces or creates
    bool exists = false;  // a regular file is there now; `info` describes it
    struct stat info {};
    std::string problem;  // set when nothing may be written there, saying why
};

// Follows the symbolic links of `path` (relative targets against the link's
// folder, at most 40 links). The end must be a regular file or a name that
// does not exist yet; anything else sets `problem`. Only the save follows
// links, to a save the player keeps elsewhere.
PathTarget resolvePathTarget(const std::string& path);

// What `path` itself holds, a link not followed: the files the game names
// itself (histories, autosaves, backups, demos) are written only where
// nothing is or over a regular file, so a link there sets `problem` ("it is
// a symbolic link, not a regular file") like a folder or a pipe.
PathTarget pathTargetHere(const std::string& path);

// "a FIFO (named pipe)", "a directory", ... for a file that is not regular.
const char* fileKindName(mode_t mode);
