// The HUD's read-outs as text: what each line says, where its raster position
// is (in the 800 by 600 layout, before the HUD's 1.5 scale) and its colour.
#pragma once
#include <string>
#include <vector>

#include "world/game_state.h"

struct HudLine {
    float x, y;        // raster position before the HUD scale
    float rgb[3];      // text colour
    std::string text;
};

// The HUD's scale of its modelview matrix: raster positions land 1.5 times
// farther out, the glyphs keep their size.
constexpr float hudScale = 1.5f;

// The lines in drawing order for this state and the car's x, z and heading;
// `speed` above 1 is written beside the date ("4x").
std::vector<HudLine> hudLines(const GameState& state, float carX, float carZ, float heading, int speed = 1);

// Moves the lines only as far as a `width` by `height` window needs: the date
// is pulled left until it ends inside the window, and the left column's lines
// (with the message on the mode's line) are pushed down until each is a line
// below the one before. In a window where the design's places fit, nothing
// moves. `textWidth` gives a line's width in pixels.
void fitHudLines(std::vector<HudLine>& lines, int width, int height, int (*textWidth)(const std::string&));

// Whether the line is one of the read-outs low on the left (coordinates,
// heading, counters).
bool hudLowerReadOut(const HudLine& line);

// The lowest pixel row of the HUD's top lines (money, population, mode,
// date) in a window `height` pixels high: the screens over the game begin
// below it.
float hudTopBandBottom(int height);

// "%d" of a value truncated toward zero; values outside int print as the
// truncated whole number instead of overflowing.
std::string truncatedInt(float value);
