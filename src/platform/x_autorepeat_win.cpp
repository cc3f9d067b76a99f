#include "platform/x_autorepeat.h"

// Windows sends a held key's repeats as presses alone, and every release it
// sends is a real one.
bool requestPressOnlyRepeats() { return true; }
