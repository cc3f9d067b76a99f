#include "shell/game_end.h"

#include <time.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

volatile std::sig_atomic_t endSignal = 0;
volatile std::sig_atomic_t firstSignalSecond = 0;
void (*endAction)() = nullptr;
bool endActionRan = false;

// Seconds on the monotonic clock (clock_gettime may be called in a handler).
long monotonicSecond() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec);
}

// The first signal asks the game to end. Another one within endGraceSeconds
// is the same request sent again and must not cut the autosave short; a
// later one ends the process at once.
void onEndSignal(int signal) {
    const long second = monotonicSecond();
    if (endSignal == 0) {
        firstSignalSecond = static_cast<std::sig_atomic_t>(second);
        endSignal = signal;
        return;
    }
    if (second - firstSignalSecond <= endGraceSeconds) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered once this handler returns
}

}  // namespace

void catchEndSignals() {
    std::signal(SIGINT, onEndSignal);
    std::signal(SIGTERM, onEndSignal);
    std::signal(SIGHUP, onEndSignal);  // the terminal closed, or the session ended
}

bool endRequested() { return endSignal != 0; }

void setEndAction(void (*action)()) { endAction = action; }

void runEndAction() {
    if (endActionRan) return;
    endActionRan = true;
    if (endAction) endAction();
}

void endGameNow(int status) {
    runEndAction();
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();  // the leak checker runs at exit otherwise
#endif
    std::_Exit(status);
}
