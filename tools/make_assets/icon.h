// The game's icon: a residence with the player's car in front of it, drawn
// from a short list of flat shapes on a 256-unit square. The same list is
// rasterised into PNGs (transparent around the picture) and written out as SVG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// The icon's file name without extension: the launcher's application id.
extern const char* const kIconName;

// The sizes in pixels the PNG icon is drawn at.
extern const int kIconSizes[3];

// RGBA rows, top row first, 4 bytes a pixel.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

RgbaImage drawIcon(int size);
std::string iconSvg();

// Writes <dir>/<size>x<size>/apps/<name>.png for every size and
// <dir>/scalable/apps/<name>.svg, making the folders. False if a file can't
// be written.
bool writeIcons(const std::string& dir);

}  // namespace assets
