// The demo file: a versioned plain-text log of one session. The start (a new
// game or the bytes of the save it began from), then one line per input the
// game acted on, per frame drawn and per reading of the calendar clock, each
// stamped with the ticks run before it, and at the end a digest of the final
// state. Lines are written and flushed as they happen.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "shell/demo_source.h"

// The longest session a demo may hold: a day of play, in ticks.
constexpr std::int64_t maxDemoTicks = 24LL * 60 * 60 * 1000;
// The largest save a demo may start from.
constexpr std::int64_t maxDemoSaveBytes = 512LL * 1024 * 1024;

struct DemoEvent {
    enum Kind { keyDown, keyUp, specialDown, specialUp, mouseDrag, reshape, frame, calendar, scenery, end, calendarFrom } kind;
    std::int64_t tick = 0;  // ticks run before the event took effect
    std::int64_t a = 0;     // key code, x or width; calendar seconds
    std::int64_t b = 0;     // y or height; calendarFrom: the readings before it
    std::string digest;     // end: the final state's digest
};

// Writing. Every call writes one line and flushes it, so a recording cut
// short by a crash holds every line up to it; a failed write is said once
// and ends the recording, not the game. `why` says why it can't be opened
// (see openDemoOutput). Closing flushes the file to the disk; a failure
// there is said on the console and on the message line, and gives false.
bool openDemoForWriting(const char* path, const std::string& startSave, bool newGame, std::string& why);
void writeDemoEvent(const DemoEvent& event);
bool closeDemoForWriting();

// Reading: a cursor over the lines after the start. The start's save bytes are
// copied to `saveOut` (a file stream) as they are read, so memory stays small.
struct DemoReader {
    std::FILE* file = nullptr;
    int version = 0;  // of the demo, once its first line is read
    std::string platform;  // it was recorded on ("linux", "windows"), once its first line is read
    std::string path;
    std::int64_t line = 0;  // the last line read whole
    bool crlf = false;      // its first line ends in CR LF: the demo went through CRLF line ends
    bool cutShort = false;  // the file ended inside a line, which was not read
    std::string error;  // set with the line number once something is refused
};

// Opens a cursor over the source and reads its start; `newGame` tells which
// start it has. Every cursor reads the source from its beginning.
bool openDemo(DemoReader& reader, const DemoSource& source, std::FILE* saveOut, bool& newGame);
// The next event, false at the end of the file or on an error (see `error`).
bool readDemoEvent(DemoReader& reader, DemoEvent& event);
void closeDemo(DemoReader& reader);

// A digest of a saved state's bytes: their count and a 64-bit FNV-1a hash.
std::string stateDigest(const std::string& saveBytes);
