#include "platform/audio_sdl.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/file_path.h"
#include "platform/sdl_mixer_api.h"

namespace {

// A sound played once is decoded whole on its first use and kept; a looping
// sound (the music and the engine) is streamed from its file, so the long
// music costs nothing before the first frame. Either way one sound plays at
// a time: starting one halts the other. The tone has its own channel and
// mixes over the background like a system beep.
const int soundChannel = 0;
const int toneChannel = 1;

const SdlMixerApi* mix = nullptr;  // set while the device is open
bool deviceOpen = false;
std::map<std::string, Mix_Chunk*> sounds;  // played once, by platform path
std::map<std::string, Mix_Music*> loops;   // streamed, by platform path
std::map<int, Mix_Chunk*> tones;           // one second of tone, by frequency

Mix_Chunk* loadedSound(const std::string& path) {
    auto found = sounds.find(path);
    if (found != sounds.end()) return found->second;
    Mix_Chunk* chunk = mix->LoadWAV_RW(mix->RWFromFile(path.c_str(), "rb"), 1);
    if (chunk) sounds[path] = chunk;
    return chunk;
}

// The stream keeps its file open, so a loop once started plays on even if
// the file is removed.
Mix_Music* loadedLoop(const std::string& path) {
    auto found = loops.find(path);
    if (found != loops.end()) return found->second;
    Mix_Music* music = mix->LoadMUS(path.c_str());
    if (music) loops[path] = music;
    return music;
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// One second of a sine at the device rate as a mono 16-bit WAV in memory;
// a whole number of periods, so it loops without a click.
Mix_Chunk* makeTone(int frequencyHz) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!mix->QuerySpec(&rate, &format, &channels) || rate <= 0) return nullptr;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(rate) * 2;
    std::vector<std::uint8_t> wav;
    wav.reserve(44 + dataBytes);
    for (char c : std::string("RIFF")) wav.push_back(c);
    putLittleEndian(wav, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt ")) wav.push_back(c);
    putLittleEndian(wav, 16, 4);
    putLittleEndian(wav, 1, 2);  // PCM
    putLittleEndian(wav, 1, 2);  // mono
    putLittleEndian(wav, static_cast<std::uint32_t>(rate), 4);
    putLittleEndian(wav, static_cast<std::uint32_t>(rate) * 2, 4);
    putLittleEndian(wav, 2, 2);
    putLittleEndian(wav, 16, 2);
    for (char c : std::string("data")) wav.push_back(c);
    putLittleEndian(wav, dataBytes, 4);
    const double step = 2 * 3.141592653589793 * frequencyHz / rate;
    for (int i = 0; i < rate; ++i) {
        auto sample = static_cast<std::int16_t>(toneAmplitude * std::sin(step * i));
        putLittleEndian(wav, static_cast<std::uint16_t>(sample), 2);
    }
    SDL_RWops* memory = mix->RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    return memory ? mix->LoadWAV_RW(memory, 1) : nullptr;
}

Mix_Chunk* toneChunk(int frequencyHz) {
    auto found = tones.find(frequencyHz);
    if (found != tones.end()) return found->second;
    Mix_Chunk* chunk = makeTone(frequencyHz);
    if (chunk) tones[frequencyHz] = chunk;
    return chunk;
}

void devicePlay(const char* gamePath, bool loop) {
    mix->HaltChannel(soundChannel);
    mix->HaltMusic();
    const std::string path = platformPath(gamePath);
    if (loop) {
        if (Mix_Music* music = loadedLoop(path)) mix->PlayMusic(music, -1);
    } else if (Mix_Chunk* chunk = loadedSound(path)) {
        mix->PlayChannelTimed(soundChannel, chunk, 0, -1);
    }
}

void deviceStop() {
    mix->HaltChannel(-1);
    mix->HaltMusic();
}

void deviceTone(int frequencyHz, int durationMs) {
    if (durationMs <= 0) return;
    Mix_Chunk* chunk = frequencyHz > 0 ? toneChunk(frequencyHz) : nullptr;
    if (chunk) mix->PlayChannelTimed(toneChannel, chunk, -1, durationMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
    mix->HaltChannel(toneChannel);
}

void silentPlay(const char*, bool) {}
void silentStop() {}
void silentTone(int, int durationMs) {
    if (durationMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(durationMs));
}

// Until the device opens, the loop last asked for waits with its file open,
// so a missing file is known at the request and the loop starts from that
// very file once the device is there. A sound played once or a stop puts an
// end to the wait, as it would end the loop.
struct WaitingLoop {
    std::string path;
    FILE* file = nullptr;
};
WaitingLoop waiting;

void forgetWaitingLoop() {
    if (waiting.file) std::fclose(waiting.file);
    waiting = WaitingLoop{};
}

void waitingPlay(const char* gamePath, bool loop) {
    forgetWaitingLoop();
    if (!loop) return;
    waiting.path = platformPath(gamePath);
    waiting.file = std::fopen(waiting.path.c_str(), "rb");
}

void waitingStop() { forgetWaitingLoop(); }

const AudioBackend deviceBackend = {devicePlay, deviceStop, deviceTone};
const AudioBackend silentBackend = {silentPlay, silentStop, silentTone};
const AudioBackend waitingBackend = {waitingPlay, waitingStop, silentTone};

bool runSilent(const std::string& reason) {
    std::fprintf(stderr, "Vilarota: no audio device (%s), running silent\n", reason.c_str());
    setAudioBackend(&silentBackend);
    return false;
}

void freeSounds() {
    mix->HaltMusic();
    for (auto& entry : loops) mix->FreeMusic(entry.second);
    for (auto& entry : sounds) mix->FreeChunk(entry.second);
    for (auto& entry : tones) mix->FreeChunk(entry.second);
    loops.clear();
    sounds.clear();
    tones.clear();
}

}  // namespace

bool openSdlAudio() {
    if (deviceOpen) return true;
    std::string error;
    const SdlMixerApi* api = sdlMixerApi(error);
    if (!api) return runSilent(error);
    // SDL would turn Ctrl-C and kill requests into events the game never
    // reads, and the game could then not be stopped from outside.
    api->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (api->InitSubSystem(SDL_INIT_AUDIO) != 0) return runSilent(api->GetError());
    if (api->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const std::string reason = api->GetError();
        api->QuitSubSystem(SDL_INIT_AUDIO);
        return runSilent(reason);
    }
    mix = api;
    mix->AllocateChannels(2);
    deviceOpen = true;
    setAudioBackend(&deviceBackend);
    return true;
}

void openSdlAudioLater() {
    if (deviceOpen) return;
    forgetWaitingLoop();
    setAudioBackend(&waitingBackend);
}

bool finishOpeningSdlAudio() {
    if (deviceOpen) return true;
    const bool opened = openSdlAudio();
    if (opened && waiting.file) {
        SDL_RWops* stream = mix->RWFromFP(waiting.file, SDL_TRUE);
        Mix_Music* music = stream ? mix->LoadMUS_RW(stream, 1) : nullptr;
        if (stream) waiting.file = nullptr;  // the stream closes it, even when the load fails
        if (music) {
            loops[waiting.path] = music;
            mix->PlayMusic(music, -1);
        }
    }
    forgetWaitingLoop();
    return opened;
}

void closeSdlAudio() {
    if (deviceOpen) {
        mix->HaltChannel(-1);
        freeSounds();
        mix->CloseAudio();
        mix->QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
        mix = nullptr;
    }
    forgetWaitingLoop();
    setAudioBackend(nullptr);
}

bool sdlSoundPlaying() { return deviceOpen && (mix->Playing(soundChannel) != 0 || mix->PlayingMusic() != 0); }
