// Every file the game writes: never opened through a link nor over anything
// already at its name (each is created where nothing is), and never put over
// anything but a regular file. A replaced file is written beside it,
// flushed to disk, then renamed over it, so a failed or interrupted write
// never loses the old one (the save, the histories, the autosaves).
#pragma once
#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>

#include "platform/file_path.h"

// Writes a new file at `target` (resolved with resolvePathTarget, no problem
// set) through `target.path + ".tmp"`. The new file keeps the old one's
// permission bits. Sets errno and returns false on failure, leaving the old
// file as it was.
bool replaceFile(const PathTarget& target, const std::function<bool(std::FILE*)>& write);
// The call that flushes the temporary file to disk before the rename (tests
// give their own to watch it; nullptr: fsync).
void setFileSync(int (*sync)(int fd));

// Creates `path` for writing where nothing is: not a file, not a link, not
// even a dangling one (O_CREAT | O_EXCL | O_NOFOLLOW). -1 with errno set
// (EEXIST: the name is taken); the caller closes the descriptor.
int createNewFile(const std::string& path, mode_t mode = 0666);

// Creates the first free name of `stem + extension`, `stem + "-2" +
// extension`, ... up to `stem + "-<most>" + extension`, as createNewFile
// does, naming it in `name`: a name held by anything, a link included, is
// passed over. -1 with errno set when none is free or the folder refuses.
int createFirstFreeName(const std::string& stem, const std::string& extension, int most, std::string& name);

// Creates `path` afresh for a file written as it goes (a demo), keeping a
// regular file already there as `path + ".bak"` (over an older ".bak").
// A link or anything but a regular file at either name is refused, and
// nothing is touched: keepingOldRefusal says why ("" when it may go on).
std::string keepingOldRefusal(const std::string& path);
int createKeepingOld(const std::string& path, std::string& why);

// Removes a temporary file left by a write that was killed; links and regular
// files only, never a folder or anything else put there.
void removeStaleTemp(const std::string& temp);

// True when a file is there that can't be opened for reading (errno says
// why): it may be the player's only copy, so it is never replaced.
bool unreadableFile(const PathTarget& target);

// The start of every save that replaces a file: where `path` leads (its
// links followed only when `followLink`: resolvePathTarget, else
// pathTargetHere), with `problem` set also when a file is there that can't
// be read. The caller says the problem and writes nothing, or replaceFile.
PathTarget saveTarget(const std::string& path, bool followLink);

// Copies the file at `from`, already known to be regular, into `to`; a link
// put there since is not followed. False when it can't be opened or read.
bool copyFileInto(const std::string& from, std::FILE* to);
