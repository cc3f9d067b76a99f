// The game's whole end, as a player meets it: the ten-times city and the city
// at the loader's caps are saved into folders of their own, the real game is
// started on each (SDL's dummy audio driver, its console read through a pipe)
// and left to play a few seconds, so that the end finds changes to autosave;
// then it is sent SIGTERM, or its window is asked to close as a window
// manager's close button does, and the time from that to the process's exit
// is taken. A key is tapped first, since the game keeps only a session that
// was played. Each run checks that the autosave was written. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tools/end_bench/end_bench [runs] [term|close] [ten|capped|both] [seconds]
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "end_bench/end_cities.h"
#include "shell/autosave.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const gameTitle = "Vilarota - feito pela equipe Vilarota";

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A folder holding a link to the assets and a save of `city`.
std::string cityFolder(City city) {
    char pattern[] = "/tmp/vilarota-end-XXXXXX";
    const std::string folder = mkdtemp(pattern);
    const std::string assets = std::string(VILAROTA_SOURCE_DIR) + "/ArquivosJogo";
    if (symlink(assets.c_str(), (folder + "/ArquivosJogo").c_str()) != 0) std::exit(1);
    buildCity(city);
    const std::string save = folder + "/" + saveFileName;
    if (!saveGameTo(save.c_str())) std::exit(1);
    std::printf("%s: %zu records, a save of %.1f MB\n", cityName(city),
                residences.size() + commerces.size() + industries.size() + roads.size() + trees.size(),
                static_cast<double>(std::filesystem::file_size(save)) / 1e6);
    resetGame();
    for (auto* kind : {&residences, &commerces, &industries}) kind->shrink_to_fit();
    roads.shrink_to_fit();
    trees.shrink_to_fit();
    return folder;
}

// True once the process catches SIGTERM: the game does so when its city is
// loaded and the play begins.
bool catchesSigterm(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!f) return false;
    char line[256];
    unsigned long long caught = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "SigCgt: %llx", &caught) == 1) break;
    std::fclose(f);
    return (caught >> (SIGTERM - 1)) & 1;
}

struct Game {
    pid_t pid = -1;
    int console = -1;
    std::string printed;
};

Game launch(const char* program, const std::string& folder) {
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    Game g;
    g.pid = fork();
    if (g.pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(127);
        dup2(out[1], 1);
        dup2(out[1], 2);
        close(out[0]);
        close(out[1]);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    g.console = out[0];
    fcntl(g.console, F_SETFL, O_NONBLOCK);
    return g;
}

// Reads what the game printed, waiting up to `ms` for something.
void readConsole(Game& g, int ms) {
    pollfd p{g.console, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return;
    char buffer[4096];
    ssize_t n;
    while ((n = read(g.console, buffer, sizeof buffer)) > 0) g.printed.append(buffer, static_cast<std::size_t>(n));
}

pid_t windowPid(Display* display, Window window) {
    Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return -1;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success && data && items == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    if (data) XFree(data);
    return pid;
}

// A window that names no process may be ours.
bool ownedBy(Display* display, Window window, pid_t pid) {
    const pid_t owner = windowPid(display, window);
    return owner == pid || owner == -1;
}

// The game's window once it is shown, or 0.
Window shownWindow(Display* display, pid_t pid) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes a;
            if (std::strcmp(name, gameTitle) == 0 && ownedBy(display, children[i], pid) &&
                XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

void askToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// The CPU time the process has used so far (all its threads), from /proc.
double cpuMsSoFar(pid_t pid) {
    std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return 0;
    char text[2048] = "";
    const std::size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = 0;
    const char* p = std::strrchr(text, ')');  // the name may hold spaces
    unsigned long utime = 0, stime = 0;
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) != 2) return 0;
    return static_cast<double>(utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A tap of `c` (the coordinates on the HUD), sent to the window: the game
// keeps a session's play only when a key of the game reached it.
void tapKey(Display* display, Window window) {
    XEvent event{};
    event.xkey.display = display;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.same_screen = True;
    event.xkey.time = CurrentTime;
    event.xkey.keycode = XKeysymToKeycode(display, XStringToKeysym("c"));
    for (int type : {KeyPress, KeyRelease}) {
        event.type = type;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

struct Run {
    double endMs = -1;  // from the request to the process's exit; -1: failed
    double cpuMs = 0;   // the CPU time the process used meanwhile
    std::string why;
    std::string printed;
};

// One game on the save in `folder`: loaded and shown, played `playSeconds`,
// then ended.
Run endOnce(Display* display, const char* program, const std::string& folder, bool byClose, int playSeconds) {
    for (int slot = 1; slot <= autosaveSlots; ++slot) {
        std::filesystem::remove(folder + "/" + autosavePath(slot));
        std::filesystem::remove(folder + "/" + historyPathFor(autosavePath(slot)));
    }
    Game g = launch(program, folder);
    Run run;
    Window window = 0;
    const Clock::time_point started = Clock::now();
    while (!window && msSince(started) < 600000) {
        readConsole(g, 100);
        if (catchesSigterm(g.pid)) window = shownWindow(display, g.pid);
        if (waitpid(g.pid, nullptr, WNOHANG) == g.pid) {
            run.why = "the game ended before its window showed: " + g.printed;
            return run;
        }
    }
    tapKey(display, window);
    const Clock::time_point shown = Clock::now();
    while (msSince(shown) < playSeconds * 1000.0) readConsole(g, 100);
    const double cpuBefore = cpuMsSoFar(g.pid);
    const Clock::time_point asked = Clock::now();
    if (byClose) {
        askToClose(display, window);
    } else {
        kill(g.pid, SIGTERM);
    }
    int status = 0;
    rusage usage{};
    wait4(g.pid, &status, 0, &usage);
    run.endMs = msSince(asked);
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3 - cpuBefore;
    readConsole(g, 0);
    close(g.console);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.why = "the game did not exit with status 0";
    if (g.printed.find("unsaved changes written to") == std::string::npos) run.why = "no autosave was written";
    run.printed = g.printed.substr(g.printed.size() > 600 ? g.printed.size() - 600 : 0);
    if (!run.why.empty()) {
        run.endMs = -1;
        run.why += "; it printed at last: " + run.printed;
    }
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool close = argc > 2 && std::strcmp(argv[2], "close") == 0;
    const std::string which = argc > 3 ? argv[3] : "both";
    const int playSeconds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "end_bench: no X display; run it under xvfb-run\n");
        return 1;
    }
    for (City city : {tenTimes, capped}) {
        if (which != "both" && which != (city == tenTimes ? "ten" : "capped")) continue;
        const std::string folder = cityFolder(city);
        std::vector<double> times, cpu;
        for (int i = 0; i < runs; ++i) {
            const Run run = endOnce(display, GAME_PATH, folder, close, playSeconds);
            if (run.endMs < 0) {
                std::printf("  run %d failed: %s\n", i + 1, run.why.c_str());
                continue;
            }
            std::printf("  run %d: %s to exit in %.0f ms (CPU %.0f ms)\n", i + 1, close ? "close" : "SIGTERM", run.endMs,
                        run.cpuMs);
            if (std::getenv("END_BENCH_PRINT")) std::printf("%s\n", run.printed.c_str());
            times.push_back(run.endMs);
            cpu.push_back(run.cpuMs);
        }
        if (!times.empty())
            std::printf("%s, %s: median %.0f ms, fastest %.0f ms, slowest %.0f ms of %zu runs; CPU median %.0f ms\n",
                        cityName(city), close ? "window closed" : "SIGTERM", median(times),
                        *std::min_element(times.begin(), times.end()), *std::max_element(times.begin(), times.end()),
                        times.size(), median(cpu));
        std::filesystem::remove_all(folder);
    }
    XCloseDisplay(display);
    return 0;
}
