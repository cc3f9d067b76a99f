/*
 * Steps the ground and line colours when the day number changes, in the months that have a rule.
 * seasonStep picks the month's function through ruleFor, records the day and lets the function
 * change both arrays in place. The colours live in game, so each step builds on the one before.
 */
#include "render/season.h"

#include "world/game_state.h"

namespace {

// The steps and bounds are double constants applied to the stored floats, so
// a stored 0.4f (0.4000000059...) counts as above 0.4.
void add(float& component, double step) { component = static_cast<float>(component + step); }

void january(float* g, float* l) {
    // The bound is tested before the step, so the last step can pass it: 0.98 becomes 1.03.
    if (g[0] < 1.0) { add(g[0], 0.05); add(l[0], 0.02); }
}

void february(float* g, float* l) {
    if (g[0] > 0.0) { add(g[0], -0.05); add(l[0], -0.02); }
}

void june(float* g, float* l) {
    if (g[0] < 1.0) { add(g[0], 0.05); add(l[0], 0.02); }
    if (g[1] < 1.0) { add(g[1], 0.05); add(l[1], 0.03); }
    if (g[2] < 1.0) { add(g[2], 0.05); add(l[2], 0.02); }
}

void august(float* g, float* l) {
    if (g[0] > 0.0) { add(g[0], -0.05); add(l[0], -0.02); }
    if (g[1] > 0.4) add(g[1], -0.025);
    if (g[2] > 0.0) { add(g[2], -0.05); add(l[2], -0.02); }
    if (l[1] > 0.3) add(l[1], -0.02);
}

void october(float* g, float* l) {
    if (g[0] < 1.0) { add(g[0], 0.05); add(l[0], 0.02); }
    // g[0] was stepped just above, so this test sees its new value; g[1] falls only once that has
    // reached 0.9.
    if (g[1] > 0.2 && g[0] >= 0.9) { add(g[1], -0.05); add(l[1], -0.01); }
    if (g[2] < 1.0) { add(g[2], 0.05); add(l[2], 0.02); }
}

void november(float* g, float* l) {
    if (g[0] > 0.0) { add(g[0], -0.05); add(l[0], -0.02); }
    if (g[1] < 0.4) { add(g[1], 0.05); add(l[1], 0.01); }
    if (g[2] > 0.0) { add(g[2], -0.05); add(l[2], -0.02); }
}

using MonthRule = void (*)(float*, float*);

MonthRule ruleFor(int month) {
    switch (month) {
        case 1: return january;
        case 2: return february;
        case 6: return june;
        case 8: return august;
        case 10: return october;
        case 11: return november;
        default: return nullptr;
    }
}

}  // namespace

void seasonStep() {
    if (game.lastSeasonDay == static_cast<float>(game.day)) return;
    MonthRule rule = ruleFor(game.month);
    if (!rule) return;
    // Recorded only when a rule exists, so months without one leave the stored day alone.
    game.lastSeasonDay = static_cast<float>(game.day);
    rule(game.groundColor, game.lineColor);
}
