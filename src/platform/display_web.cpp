#include "platform/display.h"

// A page always has its canvas: nothing to probe or to keep open.
struct DisplayProbe {};

const char* displayName(int, char**) { return "the page"; }

DisplayProbe* holdDisplay(const char*, int) {
    static DisplayProbe page;
    return &page;
}

void releaseDisplay(DisplayProbe*) {}

void keepGlDriverLoaded() {}
