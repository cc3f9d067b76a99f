// Writes 8-bit RGB or RGBA PNG files for the icons and the preview sheets.
#pragma once
#include <functional>
#include <string>
#include <vector>

// The PNG of a width by height image of `channels` (3 or 4) bytes a pixel;
// `row` gives row y, counted from the top, and must stay valid until the
// next call. Empty if libpng fails.
std::vector<unsigned char> encodePng(int width, int height, int channels,
                                     const std::function<const unsigned char*(int y)>& row);

// The same PNG written to a file.
bool writePng(const std::string& path, int width, int height, int channels,
              const std::function<const unsigned char*(int y)>& row);
