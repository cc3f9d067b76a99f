// The refusal tone in a web page, where nothing may block: instead of
// sleeping for its duration as the desktop's tone does, the tone asks the
// page's loop to run none of the game's timers for that long (the game stands
// still, then makes the time up as after the desktop's sleep).
#pragma once

// Adds `durationMs` to the time the game is held (tones in a row add up).
void holdForTone(int durationMs);
// The hold asked for since the last call, in milliseconds; 0 when none.
int takeToneHold();
