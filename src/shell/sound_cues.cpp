#include "shell/sound_cues.h"

#include "platform/audio.h"
#include "world/game_state.h"

namespace {

const char* const musicLoop = "ArquivosJogo\\mus.wav";
const char* const engineLoop = "ArquivosJogo\\car.wav";

// Above this forward speed the engine loop plays instead of the music.
bool carIsFast() { return game.car.forwardSpeed > 0.04; }

void musicOrSilence() {
    if (game.musicOn) {
        playSound(musicLoop, true);
    } else {
        stopSound();
    }
}

}  // namespace

void switchEngineSound() {
    if (carIsFast()) {
        if (game.engineLoopOn == 0) {
            playSound(engineLoop, true);
            game.engineLoopOn = 1;
        }
        game.musicLoopOn = 0;
    } else {
        if (game.musicLoopOn == 0) {
            musicOrSilence();
            game.musicLoopOn = 1;
        }
        game.engineLoopOn = 0;
    }
}

void restoreBackgroundSound() {
    if (carIsFast()) {
        playSound(engineLoop, true);
    } else {
        musicOrSilence();
    }
}

// While the car is fast the engine loop goes on; the switch is heard when it slows.
void toggleMusic() {
    game.musicOn = !game.musicOn;
    if (!carIsFast()) musicOrSilence();
}
