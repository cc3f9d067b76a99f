// Sound output: one sound at a time (starting one stops the one playing),
// looping or once, stop all, and a blocking tone. Calls go to the current
// back end: SDL2_mixer in the game, a recorder in tests, silence by default.
#pragma once
#include <string>
#include <vector>

struct AudioBackend {
    void (*play)(const char* path, bool loop);
    void (*stop)();
    void (*tone)(int frequencyHz, int durationMs);
};

void setAudioBackend(const AudioBackend* backend);  // nullptr selects silence

// Peak of the synthesised tone's sine, in 16-bit sample units: an RMS level
// of about -12.5 dBFS, some 2 dB above the music loop's average (-14.4 dBFS),
// so the refusal beep stands out over the music it plays on top of. Every
// back end that makes the tone itself plays it at this level.
constexpr double toneAmplitude = 11000;

void playSound(const char* gamePath, bool loop);  // path as the game names it
void stopSound();
void playTone(int frequencyHz, int durationMs);

// A back end that only remembers what it was asked, in order.
struct AudioEvent {
    enum Kind { play, stop, tone } kind;
    std::string path;  // play: the game's path
    bool loop = false;
    int frequencyHz = 0;
    int durationMs = 0;
};
const AudioBackend* recordingAudioBackend();
std::vector<AudioEvent>& recordedAudio();
