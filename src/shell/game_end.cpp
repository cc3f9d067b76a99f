// The Linux side of game_end.h: SIGINT, SIGTERM and SIGHUP ask the game to
// end, and a second signal within the grace is the same request.
#include "shell/game_end.h"

#include <time.h>

#include <atomic>
#include <csignal>

namespace {

volatile std::sig_atomic_t endSignal = 0;
// When the first signal came; lock-free, so a handler may read and write it.
std::atomic<long long> firstSignalMs{0};
static_assert(ATOMIC_LLONG_LOCK_FREE == 2, "a signal handler needs a lock-free clock value");

// Milliseconds on the monotonic clock (clock_gettime may be called in a handler).
long long monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}
long long (*volatile clockMs)() = monotonicMs;

// The first signal asks the game to end. Another one within endGraceSeconds
// is the same request sent again and must not cut the autosave short; a
// later one ends the process at once.
void onEndSignal(int signal) {
    const long long now = clockMs();
    if (endSignal == 0) {
        firstSignalMs = now;
        endSignal = signal;
        return;
    }
    if (now - firstSignalMs < endGraceSeconds * 1000LL) return;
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

void setEndSignalClock(long long (*millisecondsNow)()) { clockMs = millisecondsNow ? millisecondsNow : monotonicMs; }
