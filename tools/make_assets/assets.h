// The asset generator: builds every file of the game's asset folder
// (fifteen BMP textures, four WAV sounds, two OBJ models with their MTL
// libraries) from code alone, the same bytes on every run.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct AssetFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Every asset file, in a fixed order.
std::vector<AssetFile> buildAssets();

// Writes every asset file into dir, creating dir and its parents if they do
// not exist. False if the folder can't be made or a file can't be written.
bool writeAssets(const std::string& dir);

}  // namespace assets
