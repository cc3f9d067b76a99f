/*
 * Builds the HUD's lines in 800 by 600 design coordinates, then shifts them in place for the real
 * window. The lines carry no tag: the fitting step and the read-out test recognise them by exact
 * x, so the literals in hudLines must stay equal to the constants below. Fitting works in pixels
 * and divides back, because the HUD scale is applied later.
 */
#include "render/hud_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace {

// Output beyond 511 characters is cut, not overrun.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

HudLine line(float x, float y, const float rgb[3], std::string text) {
    return {x, y, {rgb[0], rgb[1], rgb[2]}, std::move(text)};
}

// Where the design puts the date and the left column, before the scale.
constexpr float dateX = 460;
constexpr float leftX = 5;
constexpr float modeY = 45;
constexpr float messageX = 200;
constexpr float rowPixels = 20;   // a line of the 18-pixel font
constexpr float edgePixels = 6;   // kept free at the window's right edge
constexpr float descentPixels = 6;

float pixelsPerX(int width) { return hudScale * static_cast<float>(width) / 800; }
float pixelsPerY(int height) { return hudScale * static_cast<float>(height) / 600; }

// The left column's baselines in pixels, each at least a line below the one before.
float fittedModeRow(int height) {
    const float k = pixelsPerY(height);
    float row = 15 * k;
    row = std::max(30 * k, row + rowPixels);
    return std::max(modeY * k, row + rowPixels);
}

}  // namespace

std::string truncatedInt(float value) {
    double t = std::trunc(static_cast<double>(value));
    // The range test comes before the cast, which is undefined outside int. NaN fails it too and
    // goes to the floating-point format.
    if (t >= INT_MIN && t <= INT_MAX) return format("%d", static_cast<int>(t));
    return format("%.0f", t);
}

std::vector<HudLine> hudLines(const GameState& state, float carX, float carZ, float heading, int speed) {
    const float yellow[3] = {1, 1, 0};
    const float black[3] = {0, 0, 0};
    const float orangeRed[3] = {1, 0.3f, 0.1f};
    const float* text = state.night ? yellow : black;

    std::vector<HudLine> lines;
    lines.push_back(line(5, 15, text, format("Dinheiro     %.0f", state.money)));
    lines.push_back(line(5, 30, text, format("Populacao    %.0f", state.population)));
    lines.push_back(line(5, 45, text, state.alignMode ? "Modo: I" : "Modo: F"));
    if (state.messageOn && !state.night) {
        lines.push_back(line(200, 45, orangeRed, "AMAR A DEUS SOBRE TUDO"));
    }
    std::string date = format("%d / %d / %d", state.day, state.month, state.year);
    if (speed > 1) date += format("   %dx", speed);
    lines.push_back(line(460, 15, text, date));
    if (state.coordinatesOn) {
        lines.push_back(line(5, 300, text, "X = " + truncatedInt(carX)));
        lines.push_back(line(5, 330, text, "Z = " + truncatedInt(carZ)));
        // The heading is rounded while X and Z are truncated: 12.7 shows as 13 here but as 12
        // above.
        lines.push_back(line(5, 360, text, format("o = %.0f", static_cast<double>(heading))));
    }
    if (state.countersOn) {
        lines.push_back(line(5, 380, text,
                             format("r: %d  c: %d  i: %d", state.residenceCount, state.commerceCount,
                                    state.industryCount)));
    }
    return lines;
}

// Needs the left column in top-to-bottom order, as hudLines pushes it, and fresh lines: a date
// already pulled left no longer equals dateX and would be skipped.
void fitHudLines(std::vector<HudLine>& lines, int width, int height, int (*textWidth)(const std::string&)) {
    const float kx = pixelsPerX(width), ky = pixelsPerY(height);
    float previous = -1e9f;  // the last left-column baseline, in pixels
    for (HudLine& l : lines) {
        if (l.x == dateX) {
            const float right = static_cast<float>(width) - edgePixels - static_cast<float>(textWidth(l.text));
            // At width 800, kx is 1.5 and the date starts at pixel 690; a 150-pixel text must
            // start by 644, so x becomes about 429.3.
            if (l.x * kx > right) l.x = std::max(0.0f, right) / kx;
        } else if (l.x == leftX) {
            float row = l.y * ky;
            if (row < previous + rowPixels) {
                row = previous + rowPixels;
                l.y = row / ky;
            }
            previous = row;
        } else if (l.x == messageX && fittedModeRow(height) > modeY * ky) {
            l.y = fittedModeRow(height) / ky;  // stays on the mode's line
        }
    }
}

// Still holds for these rows after fitting, which only moves them down.
bool hudLowerReadOut(const HudLine& line) { return line.x == leftX && line.y >= 300; }

float hudTopBandBottom(int height) {
    return fittedModeRow(height) + descentPixels;
}
