/*
 * Holds one Xlib connection open from before the window exists until the caller releases it, and
 * pins the GL driver in memory by walking the loaded modules.
 */
#include "platform/display.h"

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
    // The limit is checked after each try, so 0 still tries once, and 250 tries at 0, 100, 200 and
    // 300 ms.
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
        // RTLD_NOLOAD loads nothing new: it reopens the module already present, so that
        // RTLD_NODELETE sticks to it.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}
}  // namespace

void keepGlDriverLoaded() { dl_iterate_phdr(keepDriverLoaded, nullptr); }
