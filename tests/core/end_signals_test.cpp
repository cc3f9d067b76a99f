// A second end signal: within the grace after the first it is the same
// request sent again and the game goes on to end in its own way; at the
// grace or later it ends the process at once. Timed by a clock of the test's
// own, each case in a process of its own.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "shell/game_end.h"

namespace {

long long fakeMs = 0;
long long fakeClock() { return fakeMs; }

// Signals `signal` at 5000 ms and again `later` ms on; exits 0 when the
// process is still there.
[[noreturn]] void signalTwice(int signal, long long later) {
    setEndSignalClock(fakeClock);
    catchEndSignals();
    fakeMs = 5000;
    std::raise(signal);
    if (!endRequested()) std::exit(2);
    fakeMs = 5000 + later;
    std::raise(signal);
    std::exit(endRequested() ? 0 : 3);
}

TEST(EndSignalsDeathTest, ASecondSignalWithinTheGraceIsTheSameRequest) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(signalTwice(signal, 0), ::testing::ExitedWithCode(0), "");
        EXPECT_EXIT(signalTwice(signal, endGraceSeconds * 1000 - 1), ::testing::ExitedWithCode(0), "");
    }
}

TEST(EndSignalsDeathTest, ASecondSignalAfterTheGraceEndsAtOnce) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(signalTwice(signal, endGraceSeconds * 1000), ::testing::KilledBySignal(signal), "");
        EXPECT_EXIT(signalTwice(signal, 60000), ::testing::KilledBySignal(signal), "");
    }
}

}  // namespace
