// The game's GLUT window: opening it, its callbacks (keys through the
// auto-repeat filter, the mouse drag, reshape, close), the timer that runs
// the game's loop, and the frame on the screen with its F12 screenshot.
#pragma once
#include <string>
#include <vector>

// Opens the 800 by 600 window, or ends the process with one line when there
// is no display. `arguments` are GLUT's own options and the program name.
void openWindow(std::vector<char*>& arguments);

// Shows `text` alone in the window until a key, the window's close or ten
// seconds end the process with `status` (a game that can't start says why
// where a player started from the desktop menu can see it).
[[noreturn]] void showNoticeAndExit(const std::string& text, int status);

// Play: every callback, the frame as the display function.
void registerPlayCallbacks();
// Replays: the window only shows what the replay draws.
void registerReplayCallbacks();

// GLUT's elapsed milliseconds, the loop's clock in play.
int windowElapsedMs();
// Arms the window's timer, which settles key releases, then runs gameTimer.
void armGameTimer(int delayMs);

// One frame in play (recorded, updated, drawn, screenshot if asked, shown)
// and one replayed frame (updated and drawn).
void displayFrame();
void replayFrame();

void reshapeProjection(int width, int height);
void reshape(int width, int height);
