// Where a demo's bytes come from and go to, the part of the demo file that
// each platform does its own way: the source opened once and read by several
// cursors, and the output written beside its place until it is whole.
#pragma once
#include <cstdio>
#include <string>

// The platform this game runs on, as a demo names the one it was recorded
// on: the C library's sin and cos (and on Windows its rand) are the
// platform's own, so a demo replays exactly only on the platform that
// recorded it.
extern const char* const kDemoPlatform;

// A demo opened once: a regular file as it is; on Linux a pipe or FIFO (a
// shell's <(...), /dev/stdin) copied into memory as it is read, after
// waiting up to ten seconds, with a line, for a writer. Anything else is
// refused at once.
struct DemoSource {
    int fd = -1;
    std::string path;
    std::string error;  // "path: why" when refused
};
bool openDemoSource(DemoSource& source, const char* path);
void closeDemoSource(DemoSource& source);

// A stream over the source from its beginning, with an offset of its own;
// null with errno set when it can't be opened.
std::FILE* openDemoCursor(const DemoSource& source);

// The stream a recording writes: a regular file created under its own name
// and written as the game plays, so a session that crashed replays up to
// the crash, a demo already there kept as "<path>.bak" first (over an older
// one); on Linux a FIFO (or a link to one, as a shell's >(...) gives) is
// written straight, only when a program reads from it already. Null with
// `why` when it can't be opened. A link to anything else, a folder or a
// device is refused, and so is a ".bak" name that holds no regular file:
// demoOutputRefusal says so before anything is touched ("" when none).
std::FILE* openDemoOutput(const char* path, std::string& why);
std::string demoOutputRefusal(const char* path);
