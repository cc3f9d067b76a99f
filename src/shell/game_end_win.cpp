// The Windows side of game_end.h: Ctrl-C and Ctrl-Break, the console closed,
// and the end of the Windows session ask the game to end as SIGINT and
// SIGTERM do on Linux.
#include "shell/game_end.h"

#include <windows.h>

namespace {

volatile LONG endAsked = 0;
WNDPROC glutWindowProc = nullptr;

// Runs on a thread of its own. Ctrl-C only asks; for the console's closing,
// the logoff and the shutdown Windows ends the process when this returns,
// so it waits while the game's next timer call saves and exits.
BOOL WINAPI onConsoleEvent(DWORD event) {
    if (InterlockedExchange(&endAsked, 1) != 0 && (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT))
        ExitProcess(1);  // a second Ctrl-C ends at once, as a second signal does
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) Sleep(4000);
    return TRUE;
}

// The session ends: after WM_ENDSESSION the process may be ended at any
// moment, so the end action runs right here.
LRESULT CALLBACK sessionAwareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENDSESSION && wParam) {
        runEndAction();
        ExitProcess(0);
    }
    return CallWindowProcW(glutWindowProc, window, message, wParam, lParam);
}

// The thread's windows include the input method's: only freeglut's own, of
// its window class, is watched.
BOOL CALLBACK watchWindow(HWND window, LPARAM) {
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (glutWindowProc || lstrcmpW(className, L"FREEGLUT") != 0) return TRUE;
    glutWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sessionAwareProc)));
    return FALSE;
}

}  // namespace

void catchEndSignals() {
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
    // The game's window, once open, hears the session's end.
    EnumThreadWindows(GetCurrentThreadId(), watchWindow, 0);
}

bool endRequested() { return endAsked != 0; }
