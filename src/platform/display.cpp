#include "platform/display.h"

#include <X11/Xlib.h>
#include <unistd.h>

struct DisplayProbe {
    Display* display;
};

DisplayProbe* holdDisplay(int waitMs) {
    for (int waited = 0;; waited += 100) {
        if (Display* display = XOpenDisplay(nullptr)) return new DisplayProbe{display};
        if (waited >= waitMs) return nullptr;
        usleep(100 * 1000);
    }
}

void releaseDisplay(DisplayProbe* probe) {
    if (!probe) return;
    XCloseDisplay(probe->display);
    delete probe;
}
