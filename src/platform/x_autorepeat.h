// Key auto-repeat as the X server sends it. By default a held key repeats as
// a release and a press; with XKB's detectable auto-repeat the server sends
// the presses alone, and every release it sends is a real one.
#pragma once

// Asks the server, on the current GL context's connection (freeglut's own),
// for repeats as presses alone; false if the server can't.
bool requestPressOnlyRepeats();
