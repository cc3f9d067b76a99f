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

// The lines in drawing order for this state and the car's x, z and heading.
std::vector<HudLine> hudLines(const GameState& state, float carX, float carZ, float heading);

// "%d" of a value truncated toward zero; values outside int print as the
// truncated whole number instead of overflowing.
std::string truncatedInt(float value);
