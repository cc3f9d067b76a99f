// The page's side of audio_sdl.h: silence for now, but the refusal tone,
// which holds the game for its duration through the page's loop
// (platform/tone_hold.h) as the desktop's tone blocks it.
#include "platform/audio.h"
#include "platform/audio_sdl.h"
#include "platform/tone_hold.h"

namespace {

void webPlay(const char*, bool) {}
void webStop() {}
void webTone(int, int durationMs) { holdForTone(durationMs); }

const AudioBackend webBackend = {webPlay, webStop, webTone};

}  // namespace

bool openSdlAudio() {
    setAudioBackend(&webBackend);
    return true;
}

void openSdlAudioLater() { setAudioBackend(&webBackend); }

bool finishOpeningSdlAudio() { return true; }

void closeSdlAudio() { setAudioBackend(nullptr); }

bool sdlSoundPlaying() { return false; }
