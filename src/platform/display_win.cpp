#include "platform/display.h"

// Windows has one desktop, always there for a program started on it: nothing
// to probe or to keep open, and the GL driver stays loaded.
struct DisplayProbe {};

const char* displayName(int, char**) { return "the Windows desktop"; }

DisplayProbe* holdDisplay(const char*, int) {
    static DisplayProbe desktop;
    return &desktop;
}

void releaseDisplay(DisplayProbe*) {}

void keepGlDriverLoaded() {}
