// The X side of the GLUT back end: freeglut's own connection to the server,
// found through the current GL context once the first window is open.
#include "shell/window_glut_system.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <sys/select.h>

namespace {

Display* connection = nullptr;
Atom deleteWindowAtom = None;

// Never picks an event (each stays in the queue for freeglut); notes whether
// one of them asks to close the window.
Bool noteCloseRequest(Display*, XEvent* event, XPointer found) {
    if (event->type == ClientMessage && static_cast<Atom>(event->xclient.data.l[0]) == deleteWindowAtom)
        *reinterpret_cast<bool*>(found) = true;
    return False;
}

}  // namespace

void holdSystemConnection() {
    if (connection) return;
    connection = glXGetCurrentDisplay();
    if (connection) deleteWindowAtom = XInternAtom(connection, "WM_DELETE_WINDOW", False);
}

// As freeglut's own loop waits: events already read into Xlib's queue count
// (XPending also sends what is waiting to go out), then the socket is watched.
void waitForSystemEvents(int maxMs) {
    if (!connection || XPending(connection)) return;
    const int socket = ConnectionNumber(connection);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket, &readable);
    timeval wait{maxMs / 1000, (maxMs % 1000) * 1000};
    select(socket + 1, &readable, nullptr, nullptr, &wait);
}

bool systemCloseWaiting() {
    if (!connection) return false;
    bool found = false;
    XEvent event;
    XCheckIfEvent(connection, &event, noteCloseRequest, reinterpret_cast<XPointer>(&found));  // reads what arrived
    return found;
}

// By default a held key repeats as a release and a press; with XKB's
// detectable auto-repeat the server sends the presses alone.
bool systemPressOnlyRepeats() {
    if (!connection) return false;
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(connection, True, &supported) && supported;
}

// A session's end reaches the game as SIGHUP or SIGTERM (shell/game_end.h).
void watchSessionEnd(void (*)()) {}
