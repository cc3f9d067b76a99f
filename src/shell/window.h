// The window and its main loop, as the game meets them on any system: the
// window's opening, size and full screen, its callbacks (draw, size, keys,
// mouse drag, close), timers, the buffer swap, and the loop a quit ends.
#pragma once
#include <vector>

// Sets the window system up: `arguments` are its own options after the
// program's name (a missing display ends the process, as the system says).
void initWindowSystem(std::vector<char*>& arguments);
// Opens a double-buffered RGB window with a depth buffer at the screen's top
// left and makes it current; the callbacks below are then the new window's.
void openWindow(int width, int height, const char* title);
void toggleFullscreen();
// Asks for the window to be drawn again: the draw callback runs soon.
void redrawWindow();
// Shows the frame just drawn into the back buffer.
void swapWindowBuffers();

// The callbacks of the window opened last. Keys come as the game's codes
// (shell/key_codes.h): characters for keyDown, special keys for specialDown,
// with the pointer's place in the window.
void onWindowDraw(void (*draw)());
void onWindowReshape(void (*reshape)(int width, int height));
void onKeyDown(void (*keyDown)(unsigned char key, int x, int y));
void onKeyUp(void (*keyUp)(unsigned char key, int x, int y));
void onSpecialKeyDown(void (*specialDown)(int key, int x, int y));
void onSpecialKeyUp(void (*specialUp)(int key, int x, int y));
void onMouseDrag(void (*drag)(int x, int y));
// The player closed the window: it is gone once `close` returns. `close`
// ends the loop, or opens another window; with no window left the loop ends.
void onWindowClose(void (*close)());
// The system's session ends (Windows' WM_ENDSESSION): the system ends the
// process as soon as it is told, so `end` keeps what matters and asks for a
// quit, and the process then ends at once with that quit's status.
void onSessionEnd(void (*end)());
// A fatal error of the window system or of GL, as one line, before the
// window system ends the process.
void onWindowFatalError(void (*report)(const char* line));

// Milliseconds since the window system started: the loop's clock in play.
int windowElapsedMs();
// Calls `onTime` once, after at least `delayMs`, from the loop.
void setWindowTimer(int delayMs, void (*onTime)());

// True when the player has asked to close the window and its close callback
// has not run yet (lets a long frame stop early).
bool windowCloseWaiting();
// Asks the system to send a held key's repeats as presses alone; false when
// it can't (its repeats then come as a release and a press).
bool windowPressOnlyRepeats();

// Runs the loop until a quit, then calls `then` with the quit's status:
// what follows the loop goes in `then`, which ends the process (if it
// returns, the process ends with that status). On the desktop this is
// runWindowLoop, then `then`. A page's loop belongs to the browser: there
// this returns to the browser at once, the game's stack unwound, and `then`
// runs in the turn of the loop that sees the quit.
[[noreturn]] void runWindowLoopThen(void (*then)(int status));
// The loop of a system whose loop may wait (GLUT's back end alone): each
// turn hears the window's events, runs the timers that
// are due and draws what was asked for, then waits for the next event or
// timer. Returns once quitWindowLoop is called; no callback runs after that
// until the loop runs again.
int runWindowLoop();
// Ends the running loop; runWindowLoop returns `status` (the first one asked
// for in this run).
void quitWindowLoop(int status);
