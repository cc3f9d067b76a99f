#include "sim/growth.h"
#include <cstdlib>
#include "platform/clock.h"
#include "world/game_state.h"

namespace {

float residenceTarget(const Building& b) {
    float t = 8;
    if (b.nearestResidence > 20) t = 6;
    if (b.nearestCommerce > 20) t = 4;
    if (b.nearestIndustry <= 20) t = 2;
    return t;
}

float industryTarget(const Building& b) {
    float t = 4;
    if (b.nearestIndustry > 20 || game.jobRatioSum >= 1.5) t = 2;
    return t;
}

float commerceTarget(const Building& b) {
    float t = 8;
    if (b.nearestCommerce > 20 || game.jobRatioSum >= 1.8) t = 4;
    if (b.nearestResidence > 20 || game.jobRatioSum >= 1.2) t = 2;
    return t;
}

// Every building's step seeds the generator with the current second and takes
// one draw. Within one daily pass, while the second stays the same, that gives
// the same draw and leaves the generator in the same state each time, so the
// pass reseeds only when the second changes (glibc's srand is costly).
struct PassDraw {
    bool inPass = false;
    bool known = false;
    std::time_t second = 0;
    int value = 0;
};
PassDraw passDraw;

int growthDraw() {
    std::time_t now = calendarSeconds();
    if (passDraw.inPass && passDraw.known && passDraw.second == now) return passDraw.value;
    std::srand(static_cast<unsigned>(now));
    int r = std::rand() % 100;
    if (passDraw.inPass) passDraw = {true, true, now, r};
    return r;
}

// One day of a building's life: construction days, then every growDays days
// a step toward the target height, with a small chance of decline.
void growBuilding(Building& b, float (*target)(const Building&), float highest) {
    int r = growthDraw();
    ++b.dayCount;
    if (b.built == 0) {
        if (b.dayCount < b.buildDays) return;
        b.built = 1;
        b.dayCount = 0;
        return;
    }
    if (b.dayCount < b.growDays) return;
    float t = target(b);
    if (t <= b.height) {
        b.height = t;
    } else if (r >= 40 && b.height < highest) {
        b.height += 2;
    }
    if (r <= 3 && b.height > 2) b.height -= 2;
    b.dayCount = 0;
}

}  // namespace

void growResidence(Building& b) { growBuilding(b, residenceTarget, 8); }
void growIndustry(Building& b) { growBuilding(b, industryTarget, 4); }
void growCommerce(Building& b) { growBuilding(b, commerceTarget, 6); }

void dailyGrowth() {
    passDraw = {true, false, 0, 0};
    for (Building& b : residences) growResidence(b);
    for (Building& b : industries) growIndustry(b);
    for (Building& b : commerces) growCommerce(b);
    passDraw.inPass = false;
}
