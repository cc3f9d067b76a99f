// The part of game_end.h both systems share: the end action, run once, and
// the prompt exit after it. How the game is asked to end is each system's
// own (game_end.cpp, game_end_win.cpp).
#include "shell/game_end.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {
void (*endAction)() = nullptr;
bool endActionRan = false;
}  // namespace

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
