#include "shell/game_end.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t endSignal = 0;
void (*endAction)() = nullptr;
bool endActionRan = false;

void onEndSignal(int signal) {
    endSignal = signal;
    std::signal(signal, SIG_DFL);
}

}  // namespace

void catchEndSignals() {
    std::signal(SIGINT, onEndSignal);
    std::signal(SIGTERM, onEndSignal);
}

bool endRequested() { return endSignal != 0; }

void setEndAction(void (*action)()) { endAction = action; }

void runEndAction() {
    if (endActionRan) return;
    endActionRan = true;
    if (endAction) endAction();
}
