// A 5 by 7 bitmap font drawn in code for the lettering on textures (shop
// signs, the moon's message) and for the labels of the preview sheets.
#pragma once
#include <string>

#include "image.h"

namespace assets {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// True where the glyph of c has ink; col 0..4 from the left, row 0..6 from the top.
// Characters without a glyph are blank.
bool glyphInk(char c, int col, int row);

// Width in pixels of text at the given scale (one blank column between letters).
int textWidth(const std::string& text, int scale);

// Upright text with its bottom-left corner at (x, y) (y grows upwards, as in Image).
void drawText(Image& img, int x, int y, const std::string& text, int scale, Rgb color);

// The mirror image of drawText in the same place: for pictures that are shown
// with texture s running right to left.
void drawMirroredText(Image& img, int x, int y, const std::string& text, int scale, Rgb color);

}  // namespace assets
