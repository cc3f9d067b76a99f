/*
 * Starts a built game as a child process on a real X display, sends it synthetic key events and
 * judges it by its window, its console output and its save file. A test first calls one of the
 * start functions, which fill in the pid, console pipe, display and window that the other helpers
 * use from the shared PlayedGame. Waiting is done by polling against a deadline, and those loops
 * also empty the console pipe into game.printed, so the game does not block on a full pipe.
 * stopGame, also run by the destructor, ends the child and releases the pipe and display.
 */
#include "keys/played_game.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

const char* const kTitle = "Vilarota - feito pela equipe Vilarota";

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Another client's window may go away between the listing of the root's
// children and a look at its name or properties: Xlib's own handler would end
// the test (and leave its game running) on that BadWindow. Other errors still
// go to Xlib's handler.
XErrorHandler xlibHandler = nullptr;
// Returning lets the failed Xlib call report failure to its caller, which then treats the window
// as absent.
int passOverVanishedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    return xlibHandler ? xlibHandler(display, error) : 0;
}

// Gives -1 when the window does not name its process: the atom was never interned on this server,
// the property is missing, or it does not hold exactly one value.
pid_t windowPid(Display* display, Window window) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return -1;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success && data && items == 1) {
        // Xlib hands 32-bit property items over as an array of long, whatever the size of long, so
        // the value is read through unsigned long.
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return pid;
}

// The game's top-level window: titled as the game titles it and, where the
// window names its process, belonging to ours.
Window findGameWindow(Display* display, pid_t pid, const char* title = kTitle) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            pid_t owner = windowPid(display, children[i]);
            // An owner of -1 is accepted on the title alone; a known owner must be our child, so a
            // second game on the same display is not mistaken for this one.
            if (std::strcmp(name, title) == 0 && (owner == -1 || owner == pid)) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void launch(PlayedGame& game, const std::vector<std::string>& arguments, bool unsetDisplay) {
    int out[2];
    if (pipe(out) != 0) return;
    const pid_t tester = getpid();
    game.pid = fork();
    if (game.pid == 0) {
        // A test that dies takes its game with it: a game left running would
        // keep the test's output open and hold the test command until its
        // timeout.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the tester died between fork and prctl, the death signal was requested too late to
        // arrive; the changed parent pid reveals that.
        if (getppid() != tester) _exit(127);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        if (chdir((game.startFolder.empty() ? game.folder : game.startFolder).c_str()) != 0) _exit(127);
        if (unsetDisplay) unsetenv("DISPLAY");
        // Set before the loop below, so an entry in game.environment can still override it.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // "HOME=/x" sets HOME to /x; an entry without '=', such as "XDG_DATA_HOME", removes that
        // variable from the child.
        for (const std::string& variable : game.environment) {
            const std::size_t equals = variable.find('=');
            if (equals == std::string::npos) unsetenv(variable.c_str());
            else setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
        // argv holds bare pointers into binary and copies, so both strings and vector must stay
        // alive and unchanged until execv.
        std::vector<char*> argv;
        std::string binary = game.binary.empty() ? VILAROTA_BINARY_DIR "/vilarota" : game.binary;
        argv.push_back(binary.data());
        std::vector<std::string> copies = arguments;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and buffered output
        // inherited from the tester.
        _exit(127);
    }
    // While the tester held its own copy of the write end, reading would never reach end of file
    // after the game ends.
    close(out[1]);
    game.console = out[0];
    fcntl(game.console, F_SETFL, O_NONBLOCK);
}

KeyCode keycode(PlayedGame& game, const char* keysym) {
    return XKeysymToKeycode(game.display, XStringToKeysym(keysym));
}

// True means bytes were added to game.printed. A timeout, an end of file and an error all give
// false, so "while (readConsole(game, 0))" drains what is there and stops.
bool readConsole(PlayedGame& game, int waitMs) {
    pollfd p{game.console, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char buffer[4096];
    ssize_t got = read(game.console, buffer, sizeof buffer);
    if (got <= 0) return false;
    game.printed.append(buffer, static_cast<std::size_t>(got));
    return true;
}

std::string savePath(PlayedGame& game) { return game.folder + "/Jogo_Salvo.pxo"; }

// A missing file gives "", which differs from any real stamp, so a first save counts as a change.
// The inode tells a replaced file from the old one even when time and size agree.
std::string saveStamp(const std::string& path) {
    struct stat s;
    if (stat(path.c_str(), &s) != 0) return "";
    return std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec) + "/" +
           std::to_string(s.st_size) + "/" + std::to_string(s.st_ino);
}

// The colours are read only to reach the date behind them. On false, h may already be partly
// overwritten.
bool readHeader(const std::string& path, SavedHeader& h) {
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return false;
    int read = std::fscanf(file, "%f %f %f %f %lf %lf %d %d %d %d %d", &h.x, &h.y, &h.z, &h.heading, &h.money,
                           &h.population, &h.residences, &h.commerces, &h.industries, &h.roads, &h.trees);
    float colours[6];
    read += std::fscanf(file, "%f %f %f %f %f %f %d %d %d", &colours[0], &colours[1], &colours[2], &colours[3],
                        &colours[4], &colours[5], &h.day, &h.month, &h.year);
    std::fclose(file);
    // 11 values from the first call and 9 from the second; a file cut short, as when caught in
    // mid-write, gives fewer and is refused.
    return read == 20;
}

}  // namespace

namespace {

bool waitForWindow(PlayedGame& game, const std::vector<std::string>& arguments, bool unsetDisplay, std::string& why) {
    if (game.folder.empty()) game.folder = game.dir.path.string();
    std::error_code exists;
    // The error_code overload does not throw, so a link already in the folder does not stop the
    // start.
    if (game.linkAssets)
        std::filesystem::create_directory_symlink(VILAROTA_SOURCE_DIR "/ArquivosJogo", game.folder + "/ArquivosJogo",
                                                  exists);
    game.display = XOpenDisplay(nullptr);
    if (!game.display) {
        why = "no X display";
        return false;
    }
    XErrorHandler previous = XSetErrorHandler(passOverVanishedWindows);
    // On a second start in one process the previous handler is our own; storing it would make
    // passOverVanishedWindows call itself without end.
    if (previous != passOverVanishedWindows) xlibHandler = previous;
    XAutoRepeatOn(game.display);
    launch(game, arguments, unsetDisplay);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        readConsole(game, 0);
        game.window = findGameWindow(game.display, game.pid);
        if (game.window && viewable(game.display, game.window)) break;
        // Forget a window that is not viewable yet: after the loop, a nonzero window means
        // success.
        game.window = 0;
        sleepMs(50);
    }
    if (!game.window) {
        why = "the game's window never appeared; it printed: " + game.printed;
        return false;
    }
    // X refuses focus to a window that is not viewable, hence the wait above. The synthetic keys
    // go to whichever window has the focus.
    XSetInputFocus(game.display, game.window, RevertToPointerRoot, CurrentTime);
    XSync(game.display, False);
    return true;
}

}  // namespace

// Returns as soon as the window is viewable, without the "s" taps of startGame, so no save is
// asked for.
bool startReplayWindow(PlayedGame& game, const std::vector<std::string>& arguments, std::string& why) {
    return waitForWindow(game, arguments, false, why);
}

// On success game.window moves to the new window and later keys go there; on timeout the old one
// is kept.
bool waitForWindowTitled(PlayedGame& game, const char* title, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        readConsole(game, 0);
        const Window window = findGameWindow(game.display, game.pid, title);
        if (window && viewable(game.display, window)) {
            game.window = window;
            XSetInputFocus(game.display, window, RevertToPointerRoot, CurrentTime);
            XSync(game.display, False);
            return true;
        }
        sleepMs(50);
    }
    return false;
}

// Sends the game no key, so the play folder holds no save made by the start itself.
bool startUntouched(PlayedGame& game, const std::vector<std::string>& arguments, std::string& why) {
    return waitForWindow(game, arguments, false, why);
}

bool startGame(PlayedGame& game, const std::vector<std::string>& arguments, bool unsetDisplay, std::string& why) {
    if (!waitForWindow(game, arguments, unsetDisplay, why)) return false;
    // The game reads keys once its main loop runs; the first save says so.
    // A busy machine may take long to get there: ask again every two seconds.
    SavedHeader ignored;
    std::chrono::milliseconds took;
    // 45 attempts of 2000 ms give about 90 seconds, on top of the 30 allowed for the window.
    // Success leaves a save in the play folder.
    for (int attempt = 0; attempt < 45; ++attempt) {
        if (saveAndRead(game, ignored, took, 2000)) return true;
    }
    why = "the game never saved; it printed: " + game.printed;
    return false;
}

PlayedGame::~PlayedGame() { stopGame(*this, SIGKILL); }

// Sends the message a window manager sends for its close button and returns at once; waitForExit
// can then collect the result.
void closeWindow(PlayedGame& game) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = game.window;
    event.xclient.message_type = XInternAtom(game.display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(game.display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(game.display, game.window, False, NoEventMask, &event);
    XFlush(game.display);
}

// Waits without a time limit, so the signal must be one that ends the game. Pid, console and
// display are reset, which makes a second call, such as the destructor's, harmless.
void stopGame(PlayedGame& game, int signal) {
    if (game.pid > 0) {
        kill(game.pid, signal);
        int status;
        waitpid(game.pid, &status, 0);
        game.pid = -1;
    }
    // Drained after the child has ended, so game.printed also holds its last words.
    while (game.console >= 0 && readConsole(game, 0)) {
    }
    if (game.console >= 0) close(game.console);
    game.console = -1;
    if (game.display) XCloseDisplay(game.display);
    game.display = nullptr;
}

void pressKey(PlayedGame& game, const char* keysym, bool down) {
    XTestFakeKeyEvent(game.display, keycode(game, keysym), down ? True : False, CurrentTime);
    XFlush(game.display);
}

void tapKey(PlayedGame& game, const char* keysym) {
    pressKey(game, keysym, true);
    sleepMs(60);
    pressKey(game, keysym, false);
    sleepMs(60);
}

// Auto-repeat was turned on at the start, so a long hold can reach the game as repeated presses.
void holdKey(PlayedGame& game, const char* keysym, int ms) {
    pressKey(game, keysym, true);
    sleepMs(ms);
    pressKey(game, keysym, false);
}

void windowSize(PlayedGame& game, int& width, int& height) {
    XWindowAttributes attributes;
    width = height = 0;
    if (XGetWindowAttributes(game.display, game.window, &attributes)) {
        width = attributes.width;
        height = attributes.height;
    }
}

// Searches everything printed since the start, so text that appeared before the call satisfies it
// at once.
bool waitForConsole(PlayedGame& game, const std::string& text, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (game.printed.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        readConsole(game, static_cast<int>(left));
    }
    return true;
}

// The old stamp must be taken before the key goes down, or a quick save would look like no change.
// took includes the tap's own two pauses, so it is at least 120 ms.
bool saveAndRead(PlayedGame& game, SavedHeader& header, std::chrono::milliseconds& took, int ms) {
    const std::string path = savePath(game);
    const std::string before = saveStamp(path);
    const auto start = Clock::now();
    tapKey(game, "s");
    const auto deadline = start + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        // A changed stamp may belong to a half-written file; until its header parses, the loop
        // tries again.
        if (saveStamp(path) != before && readHeader(path, header)) {
            took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            return true;
        }
        readConsole(game, 5);
    }
    return false;
}

WindowPixels grabWindow(PlayedGame& game) {
    WindowPixels pixels;
    int width, height;
    windowSize(game, width, height);
    XImage* image = width > 0 ? XGetImage(game.display, game.window, 0, 0, width, height, AllPlanes, ZPixmap) : nullptr;
    if (!image) return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            // The shifts need red, green and blue in the three low bytes, in that order: 0x123456
            // gives 0x12, 0x34, 0x56.
            pixels.rgb.push_back(static_cast<unsigned char>((p & image->red_mask) >> 16));
            pixels.rgb.push_back(static_cast<unsigned char>((p & image->green_mask) >> 8));
            pixels.rgb.push_back(static_cast<unsigned char>(p & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return pixels;
}

// Compares rows from top up to but not including bottom, clipped to the picture. Different sizes,
// empty pictures and an empty band count as wholly changed, 1. One differing pixel among four
// gives 0.25.
double changedShare(const WindowPixels& a, const WindowPixels& b, int top, int bottom) {
    if (a.width != b.width || a.height != b.height || a.width == 0) return 1;
    bottom = std::min(bottom, a.height);
    std::size_t changed = 0, counted = 0;
    for (int y = std::max(0, top); y < bottom; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3;
            ++counted;
            if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) ++changed;
        }
    }
    return counted ? static_cast<double>(changed) / counted : 1;
}

int waitForExit(PlayedGame& game, int ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < deadline) {
        readConsole(game, 0);
        int status;
        if (waitpid(game.pid, &status, WNOHANG) == game.pid) {
            // The child has been reaped and its pid may be reused, so stopGame must not signal it.
            game.pid = -1;
            while (readConsole(game, 0)) {
            }
            // A death by signal follows the shell's convention: SIGKILL, 9, gives 137. The -1
            // below means still running, with the pid kept for stopGame.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        sleepMs(20);
    }
    return -1;
}
