// The game itself, started as a player starts it, in a fresh folder with the
// assets, its console read through a pipe, and played with real key events
// sent to its window through the X server's XTEST extension.
#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/temp_dir.h"

// The header of a save file, the part a key test looks at.
struct SavedHeader {
    float x = 0, y = 0, z = 0, heading = 0;
    double money = 0, population = 0;
    int residences = 0, commerces = 0, industries = 0, roads = 0, trees = 0;
    int day = 0, month = 0, year = 0;
};

struct PlayedGame {
    ~PlayedGame();  // stops the game if it still runs
    TempDir dir;
    std::string folder;  // where the game plays: `dir` unless set before the start
    // How it is started, when not as the tests usually start it (the built
    // game, in `folder`, with a link to the source tree's assets put there):
    std::string binary;                    // the program; empty: the built game
    std::string startFolder;               // its working directory; empty: `folder`
    std::vector<std::string> environment;  // "NAME=value" set, or "NAME" removed
    bool linkAssets = true;                // put the link to the assets into `folder`
    pid_t pid = -1;
    int console = -1;     // read end of the game's standard output
    std::string printed;  // everything read from it so far
    Display* display = nullptr;
    Window window = 0;
};

// Starts the game with `arguments`; with `unsetDisplay` its DISPLAY is
// removed (the arguments must then name the display). Waits for its window
// and gives it the keyboard focus. False (with the reason in `why`) if the
// window never appeared.
bool startGame(PlayedGame& game, const std::vector<std::string>& arguments, bool unsetDisplay, std::string& why);
// Starts a replay (--play or --timedemo) and waits only for its window,
// which takes no keys.
bool startReplayWindow(PlayedGame& game, const std::vector<std::string>& arguments, std::string& why);
// Starts the game and waits only for its window: no key is pressed, so the
// game is left as it started.
bool startUntouched(PlayedGame& game, const std::vector<std::string>& arguments, std::string& why);
// Waits up to `ms` for a window of the game titled `title`, which then
// takes the keys.
bool waitForWindowTitled(PlayedGame& game, const char* title, int ms);
// Asks the window to close, as a window manager's close button does.
void closeWindow(PlayedGame& game);

// Ends the game with `signal` (SIGTERM: as a player's kill request).
void stopGame(PlayedGame& game, int signal = 15);

// Key events on the X server: a press or a release, a tap, or a hold for
// `ms` with the server's own auto-repeat.
void tapKey(PlayedGame& game, const char* keysym);
void holdKey(PlayedGame& game, const char* keysym, int ms);
void pressKey(PlayedGame& game, const char* keysym, bool down);

// The window's pixels as the X server shows them, as RGB rows top first.
struct WindowPixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};
WindowPixels grabWindow(PlayedGame& game);
// The share of pixels (0 to 1) that differ between two grabs of one size,
// counted in the rows from `top` to `bottom` (exclusive).
double changedShare(const WindowPixels& a, const WindowPixels& b, int top, int bottom);

// Waits up to `ms` for the game to end by itself; its exit status, or -1.
int waitForExit(PlayedGame& game, int ms);

// The size of the game's window as the X server has it now.
void windowSize(PlayedGame& game, int& width, int& height);

// Reads what the game printed within `ms` until `text` appears; true if it did.
bool waitForConsole(PlayedGame& game, const std::string& text, int ms);

// Presses s and waits until the save file changes; the header read from it
// and the time it took, or false after `ms`.
bool saveAndRead(PlayedGame& game, SavedHeader& header, std::chrono::milliseconds& took, int ms = 10000);
