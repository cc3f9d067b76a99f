// Asks the X server which keys are held down now. A held key's auto-repeat
// arrives as a release and a press; during the hold the server still lists
// the key as down, which tells the repeat's release from a real one.
#pragma once

// Opens a connection of its own to the display; false if it can't.
bool openKeymap(const char* displayName);

// Whether the GLUT key (a character, or a special key when `special`) is down
// now. Keys it can't name on this keyboard count as up.
bool glutKeyHeldDown(int key, bool special);
