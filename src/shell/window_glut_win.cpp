// The Windows side of the GLUT back end: freeglut's window gets its messages
// through the thread's queue, and the end of the session through its window
// procedure.
#include "shell/window_glut_system.h"

#include <windows.h>

namespace {

WNDPROC freeglutWindowProc = nullptr;
void (*sessionEnd)() = nullptr;

// After WM_ENDSESSION the process may be ended at any moment, so what the
// game keeps at its end is kept right here, and the process ends.
LRESULT CALLBACK sessionAwareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENDSESSION && wParam && sessionEnd) sessionEnd();
    return CallWindowProcW(freeglutWindowProc, window, message, wParam, lParam);
}

// The thread's windows include the input method's: only freeglut's own, of
// its window class, is watched.
BOOL CALLBACK watchWindow(HWND window, LPARAM) {
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (freeglutWindowProc || lstrcmpW(className, L"FREEGLUT") != 0) return TRUE;
    freeglutWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(sessionAwareProc)));
    return FALSE;
}

}  // namespace

void holdSystemConnection() {}

// As freeglut's own loop waits: for a message newer than the last look.
void waitForSystemEvents(int maxMs) { MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(maxMs), QS_ALLINPUT); }

// A close reaches freeglut's window procedure as a sent message, never
// waiting in the queue to be seen.
bool systemCloseWaiting() { return false; }

// Windows sends a held key's repeats as presses alone, and every release it
// sends is a real one.
bool systemPressOnlyRepeats() { return true; }

void watchSessionEnd(void (*end)()) {
    sessionEnd = end;
    EnumThreadWindows(GetCurrentThreadId(), watchWindow, 0);
}
