// The connection check before freeglut opens its window. An X server with no
// clients resets itself, refusing connections meanwhile, whenever its last
// client leaves: a probe that closed before freeglut connected could cause
// the very failure it checks for. So the probe stays open until released.
#pragma once

struct DisplayProbe;

// Connects to the X display, trying for up to `waitMs` while it refuses;
// null when it can't be reached.
DisplayProbe* holdDisplay(int waitMs);

// Closes the probe; call once the window is open. Null is allowed.
void releaseDisplay(DisplayProbe* probe);
