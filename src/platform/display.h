// The connection check before freeglut opens its window. An X server with no
// clients resets itself, refusing connections meanwhile, whenever its last
// client leaves: a probe that closed before freeglut connected could cause
// the very failure it checks for. So the probe stays open until released.
#pragma once

struct DisplayProbe;

// The display GLUT will open: the name after a "-display" argument, as
// glutInit reads it, or else $DISPLAY; null when neither names one.
const char* displayName(int argc, char** argv);

// Connects to the named X display (null: $DISPLAY), trying for up to
// `waitMs` while it refuses; null when it can't be reached.
DisplayProbe* holdDisplay(const char* name, int waitMs);

// Closes the probe; call once the window is open. Null is allowed.
void releaseDisplay(DisplayProbe* probe);

// The GL driver module is unloaded when the display closes at exit, before
// the leak checker of a sanitizer build runs; its memory would then look
// leaked, with no names on the stacks. Call once a window is open to keep the
// driver loaded until the process ends, so the checker can see its globals.
void keepGlDriverLoaded();
