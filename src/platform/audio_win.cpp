// The Windows side of audio_sdl.h: the music and the cues through PlaySound,
// asynchronous, the music and the engine looping; the refusal tone through
// Beep, which blocks for its duration. No device to open: Windows plays
// from the first request.
#include "platform/audio_sdl.h"

#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "platform/audio.h"
#include "platform/file_path.h"
#include "platform/utf8_win.h"

namespace {

bool loopPlaying = false;

void winPlay(const char* gamePath, bool loop) {
    std::string path = platformPath(gamePath);
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    // Starting a sound stops the one playing, as on every back end.
    const DWORD flags = SND_FILENAME | SND_ASYNC | (loop ? SND_LOOP : 0);
    loopPlaying = PlaySoundW(wideFromUtf8(path).c_str(), nullptr, flags) && loop;
}

void winStop() {
    PlaySoundW(nullptr, nullptr, 0);
    loopPlaying = false;
}

void winTone(int frequencyHz, int durationMs) {
    Beep(static_cast<DWORD>(frequencyHz), static_cast<DWORD>(durationMs));
}

const AudioBackend winBackend = {winPlay, winStop, winTone};

}  // namespace

bool openSdlAudio() {
    setAudioBackend(&winBackend);
    return true;
}

void openSdlAudioLater() { setAudioBackend(&winBackend); }

bool finishOpeningSdlAudio() { return true; }

void closeSdlAudio() {
    winStop();
    setAudioBackend(nullptr);
}

// PlaySound can't say when a sound played once has ended: only a loop
// asked for and not stopped counts.
bool sdlSoundPlaying() { return loopPlaying; }
