#include "platform/display.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

struct DisplayProbe {
    Display* display;
};

const char* displayName(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-display") == 0) return argv[i + 1];
    }
    return std::getenv("DISPLAY");
}

DisplayProbe* holdDisplay(const char* name, int waitMs) {
    for (int waited = 0;; waited += 100) {
        if (Display* display = XOpenDisplay(name)) return new DisplayProbe{display};
        if (waited >= waitMs) return nullptr;
        usleep(100 * 1000);
    }
}

void releaseDisplay(DisplayProbe* probe) {
    if (!probe) return;
    XCloseDisplay(probe->display);
    delete probe;
}

namespace {
int keepDriverLoaded(struct dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so")) {
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}
}  // namespace

void keepGlDriverLoaded() { dl_iterate_phdr(keepDriverLoaded, nullptr); }

namespace {

Atom deleteWindowAtom = None;

// Never picks an event (each stays in the queue for freeglut); notes whether
// one of them asks to close the window.
Bool noteCloseRequest(Display*, XEvent* event, XPointer found) {
    if (event->type == ClientMessage && static_cast<Atom>(event->xclient.data.l[0]) == deleteWindowAtom)
        *reinterpret_cast<bool*>(found) = true;
    return False;
}

}  // namespace

bool windowCloseWaiting() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return false;
    if (deleteWindowAtom == None) deleteWindowAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
    bool found = false;
    XEvent event;
    XCheckIfEvent(display, &event, noteCloseRequest, reinterpret_cast<XPointer>(&found));  // reads what arrived
    return found;
}
