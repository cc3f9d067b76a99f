// Recording and replaying sessions. While a demo is recorded every input
// (see shell/input.h), frame drawn and calendar reading is written, stamped
// with the ticks run so far. A replay feeds them back in order.
#pragma once
#include <cstdint>
#include <string>

#include "shell/demo_file.h"

// Writes an input to the demo being recorded, if any.
void recordInput(DemoEvent::Kind kind, std::int64_t a, std::int64_t b = 0);

// Recording: starts a demo from the given save file as it is now (or a new
// game), then records every input, frame and calendar reading until finished.
// False, with the reason in `why`, when the demo can't be written.
bool startRecording(const char* path, const char* startSave, std::string& why);
void recordFrame();                       // before each frame is drawn
void recordSceneryReadings(bool scenery);  // readings made while setting up the scenery
void finishRecording();                   // writes the final digest once; safe to call again
void finishRecording(const std::string& stateBytes);  // the same, of currentStateBytes() made already

// Replaying: opens the demo, loads the state it starts from and takes the
// calendar readings from it. False with `error` set if the demo is refused.
bool startReplay(const char* path, std::string& error);
void useScenerySeedFromReplay(bool scenery);

enum class ReplayStep { frame, caughtUp, finished, failed };
// Runs recorded inputs and ticks until the next recorded frame (returned
// before it is drawn: the caller runs beginFrame, draws if it has a window,
// then endFrame), until `untilTick` ticks have run, or to the end.
ReplayStep replayStep(std::int64_t untilTick);

// After replayStep returned finished or failed: the outcome in one line and
// the exit status (0 when the final state matches the recorded digest).
// --save-out is written only when the replay reached the demo's end.
int finishReplay(const char* saveOut, std::string& message);
// A replay ended early (`why`: "by closing the window", ...): the line that
// says so, and status 1; nothing is written.
int stopReplay(const char* why, std::string& message);

// --verify: replays the simulation alone, as fast as the ticks run.
int verifyDemo(const char* path, const char* saveOut);
