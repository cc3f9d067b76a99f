#include "shell/demo.h"

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/memory_file.h"
#include "platform/regular_file.h"
#include "render/frame_update.h"
#include "shell/autosave.h"
#include "shell/demo_file.h"
#include "shell/game_loop.h"
#include "shell/keyboard.h"
#include "shell/screen_keys.h"
#include "vehicle/camera.h"
#include "world/game_state.h"
#include "world/save_file.h"
#include "world/screens.h"

namespace {

// ---------------------------------------------------------------- recording

bool recording = false;
bool finished = false;
bool sceneryReadings = false;

void record(DemoEvent::Kind kind, std::int64_t a = 0, std::int64_t b = 0) {
    if (recording) writeDemoEvent(DemoEvent{kind, ticksRun(), a, b, ""});
}

// Calendar readings while the scenery is set up are written each; the
// game's own readings only when the clock's value changes, with the count of
// readings before, so a big city's recording grows by seconds, not buildings.
struct CalendarRecord {
    std::int64_t readings = 0;
    std::time_t last = 0;
};
CalendarRecord calendarRecord;

std::time_t recordedCalendar() {
    std::time_t now = std::time(nullptr);
    if (sceneryReadings) {
        record(DemoEvent::scenery, now);
    } else {
        if (calendarRecord.readings == 0 || now != calendarRecord.last) record(DemoEvent::calendarFrom, now, calendarRecord.readings);
        calendarRecord.last = now;
        ++calendarRecord.readings;
    }
    return now;
}

// The save file's bytes, if it is a regular file a demo can hold.
bool readStartSave(const char* path, std::string& bytes) {
    size_t size = 0;
    int fd = openRegularFile(path, &size);
    if (fd < 0) return false;
    const bool fits = size <= std::uint64_t(maxDemoSaveBytes);
    // Read to the end of the file; a read error keeps what came before it.
    if (fits) readUpTo(fd, SIZE_MAX, bytes);
    close(fd);
    return fits;
}

// ---------------------------------------------------------------- replaying

struct Replay {
    DemoSource source;    // the demo, opened once
    DemoReader events;
    DemoReader readings;  // a second cursor over the same demo, for the calendar
    DemoReader scenery;   // version 2: a third, for the scenery's readings
    DemoEvent next;
    bool haveNext = false;
    DemoEvent nextClock;           // version 2: the next calendar line, read ahead
    bool haveNextClock = false;
    std::time_t clock = 0;         // the value the calendar reads now
    bool haveClock = false;
    std::int64_t clockReadings = 0;  // the game's calendar readings so far
    bool ended = false;   // the end line was reached
    std::string digest;   // from the end line
    std::int64_t frames = 0;
    std::string error;
};
Replay* replay = nullptr;

bool failReplay(const std::string& why) {
    if (replay->error.empty()) replay->error = why;
    return false;
}

// The next calendar reading of the given kind on `cursor`, skipping every
// other line. In version 1, where one cursor serves both, a scenery reading
// is due only before the game's own readings begin.
bool nextReading(DemoReader& cursor, DemoEvent::Kind kind, DemoEvent& reading) {
    while (readDemoEvent(cursor, reading)) {
        if (reading.kind == kind) return true;
        if (kind == DemoEvent::scenery && reading.kind == DemoEvent::calendar) break;
    }
    if (!cursor.error.empty()) return failReplay(cursor.error);
    return failReplay(cursor.path + ": the demo holds fewer calendar readings than the game asks for");
}

// Version 2 reads ahead to the next "cv" line.
void readAheadClock() {
    DemoEvent& e = replay->nextClock;
    replay->haveNextClock = false;
    while (readDemoEvent(replay->readings, e)) {
        if (e.kind == DemoEvent::calendarFrom) {
            replay->haveNextClock = true;
            return;
        }
    }
    if (!replay->readings.error.empty()) failReplay(replay->readings.error);
}

// Version 1: every reading has its line. Version 2: a line gives the value
// from the reading it counts on, until the next line.
std::time_t replayedCalendar() {
    if (replay->readings.version == 1) {
        DemoEvent reading;
        return nextReading(replay->readings, DemoEvent::calendar, reading) ? static_cast<std::time_t>(reading.a) : 0;
    }
    if (replay->clockReadings == 0) readAheadClock();
    if (replay->haveNextClock && replay->nextClock.b == replay->clockReadings) {
        replay->clock = static_cast<std::time_t>(replay->nextClock.a);
        replay->haveClock = true;
        readAheadClock();
    }
    if (replay->haveClock && replay->haveNextClock && replay->nextClock.b <= replay->clockReadings) {
        failReplay(replay->readings.path + ": a calendar reading out of order");
    }
    if (!replay->haveClock) failReplay(replay->readings.path + ": the demo holds fewer calendar readings than the game asks for");
    ++replay->clockReadings;
    return replay->clock;
}

std::time_t replayedSceneryCalendar() {
    DemoEvent reading;
    DemoReader& cursor = replay->readings.version == 1 ? replay->readings : replay->scenery;
    return nextReading(cursor, DemoEvent::scenery, reading) ? static_cast<std::time_t>(reading.a) : 0;
}

// A replay never writes the player's save, and saving changes nothing in
// the game: its s presses are passed over. While the game stands still an s
// only moves the menu's highlight, and the menu's own Salvar does nothing in
// a replay (its actions are left at their defaults).
void replayKeyDown(unsigned char key) {
    if ((key == 's' || key == 'S') && !gamePaused()) return;
    keyDown(key, 0, 0);
}

void applyInput(const DemoEvent& e) {
    switch (e.kind) {
        case DemoEvent::keyDown: replayKeyDown(static_cast<unsigned char>(e.a)); break;
        case DemoEvent::keyUp: keyUp(static_cast<unsigned char>(e.a), 0, 0); break;
        case DemoEvent::specialDown: specialDown(static_cast<int>(e.a), 0, 0); break;
        case DemoEvent::specialUp: specialUp(static_cast<int>(e.a), 0, 0); break;
        case DemoEvent::mouseDrag: mouseDrag(static_cast<int>(e.a), static_cast<int>(e.b)); break;
        case DemoEvent::reshape: reshapeState(static_cast<int>(e.a), static_cast<int>(e.b)); break;
        default: break;
    }
}

bool peekEvent() {
    while (!replay->haveNext && !replay->ended) {
        if (!readDemoEvent(replay->events, replay->next)) {
            if (!replay->events.error.empty()) return failReplay(replay->events.error);
            return false;  // the file ends without an end line
        }
        const DemoEvent::Kind kind = replay->next.kind;
        if (kind == DemoEvent::calendar || kind == DemoEvent::calendarFrom || kind == DemoEvent::scenery) continue;
        if (replay->next.tick < ticksRun()) return failReplay(replay->events.path + ", line " +
                                                              std::to_string(replay->events.line) + ": its tick comes before the one before it");
        replay->haveNext = true;
    }
    return replay->haveNext;
}

}  // namespace

void recordInput(DemoEvent::Kind kind, std::int64_t a, std::int64_t b) { record(kind, a, b); }

// ---------------------------------------------------------------- recording

bool startRecording(const char* path, const char* startSave, std::string& why) {
    std::string save;
    const bool fromSave = readStartSave(startSave, save);
    if (!openDemoForWriting(path, save, !fromSave, why)) return false;
    recording = true;
    finished = false;
    calendarRecord = CalendarRecord{};
    setCalendarSource(recordedCalendar);
    return true;
}

void recordFrame() { record(DemoEvent::frame); }

void recordSceneryReadings(bool scenery) { sceneryReadings = scenery; }

void finishRecording() {
    if (recording && !finished) finishRecording(currentStateBytes());
}

void finishRecording(const std::string& stateBytes) {
    if (!recording || finished) return;
    finished = true;
    DemoEvent end{DemoEvent::end, ticksRun(), 0, 0, stateDigest(stateBytes)};
    writeDemoEvent(end);
    recording = false;
    closeDemoForWriting();
    setCalendarSource(nullptr);
}

// ---------------------------------------------------------------- replaying

namespace {

// "windows" as the line names it: "Windows".
std::string platformTitle(std::string name) {
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// What a demo from `platform` may find different here: the C library's sin
// and cos, and its rand where Windows is one of the two (the others draw
// from glibc's generator).
std::string whatDiffers(const std::string& platform) {
    const bool windows = platform == "windows" || std::string(kDemoPlatform) == "windows";
    return windows ? ": the C library's rand, sin and cos differ" : ": the C library's sin and cos differ";
}

void dropReplay() {
    closeDemo(replay->events);
    closeDemo(replay->readings);
    closeDemo(replay->scenery);
    closeDemoSource(replay->source);
    delete replay;
    replay = nullptr;
    setCalendarSource(nullptr);
}

// The state the demo starts from: a new game, or its starting save copied
// into a memory file and loaded from there (no scratch file on any disk).
bool loadReplayStart(const char* path) {
    const int start = openMemoryFile("vilarota-start");
    std::FILE* startOut = start >= 0 ? fdopen(dup(start), "wb") : nullptr;
    bool newGame = false;
    bool ok = startOut && openDemo(replay->events, replay->source, startOut, newGame);
    if (startOut) ok = std::fclose(startOut) == 0 && ok;
    bool ignored;
    ok = ok && openDemo(replay->readings, replay->source, nullptr, ignored);
    ok = ok && (replay->readings.version == 1 || openDemo(replay->scenery, replay->source, nullptr, ignored));
    if (ok) {
        resetTicksRun();
        setCalendarSource(replayedCalendar);
        lseek(start, 0, SEEK_SET);
        const std::string name = std::string(path) + "'s starting save";
        const LoadResult loaded = loadGameFromOpenFile(newGame ? -1 : start, name.c_str());
        placeCameraBehindCar();
        if (loaded.outcome == LoadOutcome::refused) {
            // The loader's line names the save and starts with the game's name already.
            const std::string prefix = "Vilarota: ";
            const std::string& said = loaded.message;
            failReplay(said.rfind(prefix, 0) == 0 ? said.substr(prefix.size()) : said);
        }
    }
    if (start >= 0) close(start);
    return ok;
}

}  // namespace

bool startReplay(const char* path, std::string& error) {
    clearMenuActions();  // the menu's items do nothing in a replay: no save, no file manager
    replay = new Replay();
    const bool ok = openDemoSource(replay->source, path) && loadReplayStart(path);
    if (!ok || !replay->error.empty()) {
        error = !replay->error.empty()          ? replay->error
                : !replay->source.error.empty() ? replay->source.error
                : !replay->events.error.empty() ? replay->events.error
                                                : std::string(path) + ": could not be read";
        dropReplay();
        return false;
    }
    return true;
}

void useScenerySeedFromReplay(bool scenery) { setCalendarSource(scenery ? replayedSceneryCalendar : replayedCalendar); }

ReplayStep replayStep(std::int64_t untilTick) {
    for (;;) {
        if (!replay->error.empty()) return ReplayStep::failed;
        if (!peekEvent()) return replay->error.empty() ? ReplayStep::finished : ReplayStep::failed;
        const DemoEvent& e = replay->next;
        if (ticksRun() < e.tick) {
            if (ticksRun() >= untilTick) return ReplayStep::caughtUp;
            runTick();
            continue;
        }
        replay->haveNext = false;
        if (e.kind == DemoEvent::end) {
            replay->ended = true;
            replay->digest = e.digest;
            return ReplayStep::finished;
        }
        if (e.kind == DemoEvent::frame) {
            ++replay->frames;
            return ReplayStep::frame;
        }
        applyInput(e);
    }
}

int finishReplay(const char* saveOut, std::string& message) {
    const std::string where = replay->events.path;
    const std::string progress = std::to_string(ticksRun()) + " ticks and " + std::to_string(replay->frames) + " frames";
    int status = 1;
    if (!replay->error.empty()) {
        message = "Vilarota: demo " + replay->error + " (replayed " + progress + ")";
    } else if (!replay->ended) {
        // A recording the game could not finish (a crash, a kill): every
        // whole line before the cut is replayed.
        message = "Vilarota: demo " + where + " ends early and has no final state to check: it was cut short " +
                  (replay->events.cutShort ? "inside line " + std::to_string(replay->events.line + 1)
                                           : "after line " + std::to_string(replay->events.line)) +
                  " (the recording game crashed or was killed); replayed " + progress + " up to there";
    } else {
        const std::string digest = stateDigest(currentStateBytes());
        if (digest == replay->digest) {
            message = "Vilarota: demo " + where + " verified: " + progress + ", the final state matches";
            status = 0;
        } else {
            message = replay->events.platform != kDemoPlatform
                          ? "Vilarota: demo " + where + " was recorded on " + platformTitle(replay->events.platform) +
                                " and replays exactly only there (this is " + platformTitle(kDemoPlatform) +
                                whatDiffers(replay->events.platform) + ")"
                          : "Vilarota: demo " + where + " does not verify: after " + progress +
                                " the final state is " + digest + ", the demo recorded " + replay->digest;
        }
    }
    // The final state is written only when the replay reached it; matching
    // or not, it is what a bug report needs.
    if (saveOut && replay->ended && replay->error.empty()) {
        if (!saveGameTo(saveOut)) {
            message += "; the final state could not be written to " + std::string(saveOut);
            status = 1;
        }
    }
    dropReplay();
    return status;
}

int stopReplay(const char* why, std::string& message) {
    message = "Vilarota: demo " + replay->events.path + " stopped " + why + " after " + std::to_string(ticksRun()) +
              " ticks and " + std::to_string(replay->frames) + " frames, before its final state; nothing is verified";
    dropReplay();
    return 1;
}

int verifyDemo(const char* path, const char* saveOut) {
    setAudioBackend(nullptr);  // silence, and no tone holds the replay up
    std::string message;
    if (!startReplay(path, message)) {
        std::fprintf(stderr, "Vilarota: demo %s\n", message.c_str());
        return 1;
    }
    ReplayStep step;
    while ((step = replayStep(maxDemoTicks)) == ReplayStep::frame) {
        beginFrame();
        endFrame();
    }
    const int status = finishReplay(saveOut, message);
    std::fprintf(status == 0 ? stdout : stderr, "\n%s\n", message.c_str());
    return status;
}
