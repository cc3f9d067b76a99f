// The game's window, through the window seam (shell/window.h): opening it,
// its callbacks in play (keys through the auto-repeat filter, the mouse drag,
// reshape, close) and in replays, the timer that runs the game's loop, and
// the frame on the screen with its F12 screenshot.
#pragma once
#include <string>
#include <vector>

// Opens the 800 by 600 window, or ends the process with one line when there
// is no display. `arguments` are the window system's own options and the
// program name.
void openGameWindow(std::vector<char*>& arguments);

// Shows `text` alone in the window until a key, the window's close or ten
// seconds end the loop; the process then ends with `status` (a game that
// can't start says why where a player started from the desktop menu can see it).
[[noreturn]] void showNoticeAndExit(const std::string& text, int status);

// Play: every callback, the frame as the draw callback.
void registerPlayCallbacks();
// Replays: the window only shows what the replay draws.
void registerReplayCallbacks();

// Arms the window's timer, which settles key releases, then runs gameTimer;
// a game asked to end ends the loop instead.
void armGameTimer(int delayMs);

// One frame in play (recorded, updated, drawn, screenshot if asked, shown)
// and one replayed frame (updated, drawn, shown).
void displayFrame();
void replayFrame();

void reshapeProjection(int width, int height);
void reshape(int width, int height);
