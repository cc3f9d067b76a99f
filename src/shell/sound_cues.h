// The background sound (music loop, engine loop or silence) chosen by the car's
// forward speed and the music switch, and its return after a short cue.
#pragma once

void switchEngineSound();
void restoreBackgroundSound();
void toggleMusic();
