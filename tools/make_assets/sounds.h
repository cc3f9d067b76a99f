// The four sounds of the game, synthesised from fixed seeds: the music loop,
// the engine loop and the construction and demolition cues, encoded as mono
// 16-bit PCM WAV at 22050 Hz.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

constexpr int kSampleRate = 22050;

// Samples in -1..1 before quantisation.
using Signal = std::vector<double>;

struct SoundAsset {
    std::string file;
    Signal (*synthesize)();
};

// Every sound file of the game.
const std::vector<SoundAsset>& soundAssets();

Signal synthMusic();        // seamless loop, a whole number of bars
Signal synthEngine();       // seamless loop, whole periods of every partial
Signal synthConstruction(); // hammer knocks and a saw, under 1.5 s
Signal synthDemolition();   // crash, debris and rumble, under 2 s

// RIFF/WAVE with a 16-byte fmt chunk and one data chunk; clamps to 16 bits.
std::vector<uint8_t> encodeWav(const Signal& signal);

}  // namespace assets
