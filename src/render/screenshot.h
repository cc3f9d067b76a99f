// Reading the picture back: the current frame buffer as RGB rows, and a PNG
// file of it (top row first) for tests and the documentation.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // bottom row first, as GL reads it

    // The pixel at (x, y) with y counted from the bottom, as GL counts it.
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Reads the whole viewport of the current read buffer.
FrameImage readFrame();
// Writes the image as an 8-bit RGB PNG into `file`, left open, or into the
// file at `path`; false if it can't be written.
bool writePng(const FrameImage& image, std::FILE* file);
bool writePng(const FrameImage& image, const std::string& path);
// readFrame, then writePng.
bool saveScreenshot(const std::string& path);
