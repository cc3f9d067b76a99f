#include "shell/sound_cues.h"
void switchEngineSound() {}
void restoreBackgroundSound() {}
void toggleMusic() {}
