// The Windows side of game_end.h: Ctrl-C and Ctrl-Break and the console
// closed ask the game to end as SIGINT and SIGTERM do on Linux. (The end of
// the Windows session reaches the game through its window: onSessionEnd.)
#include "shell/game_end.h"

#include <windows.h>

namespace {

volatile LONG endAsked = 0;

// Runs on a thread of its own. Ctrl-C only asks; for the console's closing,
// the logoff and the shutdown Windows ends the process when this returns,
// so it waits while the game's next timer call saves and exits.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (InterlockedExchange(&endAsked, 1) != 0 && (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT))
        ExitProcess(1);  // a second Ctrl-C ends at once, as a second signal does
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(4000);
    return TRUE;
}

}  // namespace

void catchEndSignals() { SetConsoleCtrlHandler(onConsoleEvent, TRUE); }

bool endRequested() { return endAsked != 0; }
