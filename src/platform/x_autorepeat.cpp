/*
 * Turns on detectable auto-repeat for the current GLX display; without a current context it
 * returns false.
 */
#include "platform/x_autorepeat.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>

bool requestPressOnlyRepeats() {
    Display* display = glXGetCurrentDisplay();
    if (!display) return false;
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
}
