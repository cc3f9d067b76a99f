#include "render/hud_text.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace {

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

HudLine line(float x, float y, const float rgb[3], std::string text) {
    return {x, y, {rgb[0], rgb[1], rgb[2]}, std::move(text)};
}

}  // namespace

std::string truncatedInt(float value) {
    double t = std::trunc(static_cast<double>(value));
    if (t >= INT_MIN && t <= INT_MAX) return format("%d", static_cast<int>(t));
    return format("%.0f", t);
}

std::vector<HudLine> hudLines(const GameState& state, float carX, float carZ, float heading) {
    const float yellow[3] = {1, 1, 0};
    const float black[3] = {0, 0, 0};
    const float orangeRed[3] = {1, 0.3f, 0.1f};
    const float* text = state.night != 0 ? yellow : black;

    std::vector<HudLine> lines;
    lines.push_back(line(5, 15, text, format("Dinheiro     %.0f", state.money)));
    lines.push_back(line(5, 30, text, format("Populacao    %.0f", state.population)));
    lines.push_back(line(5, 45, text, state.alignMode != 0 ? "I" : "F"));
    if (state.messageOn == 1 && state.night == 0) {
        lines.push_back(line(200, 45, orangeRed, "AMAR A DEUS SOBRE TUDO"));
    }
    lines.push_back(line(460, 15, text, format("%d / %d / %d", state.day, state.month, state.year)));
    if (state.coordinatesOn == 1) {
        lines.push_back(line(5, 300, text, "X = " + truncatedInt(carX)));
        lines.push_back(line(5, 330, text, "Z = " + truncatedInt(carZ)));
        lines.push_back(line(5, 360, text, format("o = %.0f", static_cast<double>(heading))));
    }
    if (state.countersOn == 1) {
        lines.push_back(line(5, 380, text,
                             format("r: %d  c: %d  i: %d", state.residenceCount, state.commerceCount,
                                    state.industryCount)));
    }
    return lines;
}
