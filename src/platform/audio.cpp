/*
 * Routes the three sound calls through the table that `current` points at. It starts on the silent
 * table, so calls work before a back end is chosen. The recording table appends to one list that
 * is never emptied here.
 */
#include "platform/audio.h"

namespace {
void silentPlay(const char*, bool) {}
void silentStop() {}
void silentTone(int, int) {}
const AudioBackend silentBackend = {silentPlay, silentStop, silentTone};
const AudioBackend* current = &silentBackend;

std::vector<AudioEvent> events;
void recordPlay(const char* path, bool loop) {
    events.push_back({AudioEvent::play, path ? path : "", loop, 0, 0});
}
void recordStop() { events.push_back({AudioEvent::stop, "", false, 0, 0}); }
void recordTone(int frequencyHz, int durationMs) {
    events.push_back({AudioEvent::tone, "", false, frequencyHz, durationMs});
}
const AudioBackend recordingBackend = {recordPlay, recordStop, recordTone};
}  // namespace

// Only the pointer is kept, so the table must outlive its use.
void setAudioBackend(const AudioBackend* backend) {
    current = backend ? backend : &silentBackend;
}

void playSound(const char* gamePath, bool loop) { current->play(gamePath, loop); }
void stopSound() { current->stop(); }
void playTone(int frequencyHz, int durationMs) { current->tone(frequencyHz, durationMs); }

const AudioBackend* recordingAudioBackend() { return &recordingBackend; }
std::vector<AudioEvent>& recordedAudio() { return events; }
