// Writing a file so that a failed or interrupted write never loses the old
// one: a temporary file beside it, flushed to disk, then renamed over it. The
// saved game and the city's history both write this way.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "platform/file_path.h"

// Writes a new file at `target` (resolved with resolvePathTarget, no problem
// set) through `target.path + ".tmp"`. The new file keeps the old one's
// permission bits. Sets errno and returns false on failure, leaving the old
// file as it was.
bool replaceFile(const PathTarget& target, const std::function<bool(std::FILE*)>& write);
// The call that flushes the temporary file to disk before the rename (tests
// give their own to watch it; nullptr: fsync).
void setFileSync(int (*sync)(int fd));

// Removes a temporary file left by a write that was killed; links and regular
// files only, never a folder or anything else put there.
void removeStaleTemp(const std::string& temp);

// True when a file is there that can't be opened for reading (errno says
// why): it may be the player's only copy, so it is never replaced.
bool unreadableFile(const PathTarget& target);

// Copies the file at `from`, already known to be regular, into `to`; a link
// put there since is not followed. False when it can't be opened or read.
bool copyFileInto(const std::string& from, std::FILE* to);
