#include "sim/growth.h"
#include "platform/clock.h"
#include "platform/game_rand.h"
#include "world/game_state.h"

namespace {

// Every building's step seeds the generator with the current second and takes
// one draw. Within one daily pass, while the second stays the same, that gives
// the same draw and leaves the generator in the same state each time, so the
// pass reseeds only when the second changes (a seed is costly: glibc's generator takes 310 steps).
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
    seedGameRand(static_cast<unsigned>(now));
    int r = gameRand() % 100;
    if (passDraw.inPass) passDraw = {true, true, now, r};
    return r;
}

// One day of a building's life: construction days, then every growDays days
// a step toward the target height, with a small chance of decline.
void growBuilding(Building& b, BuildingKind kind) {
    int r = growthDraw();
    ++b.dayCount;
    if (b.built == 0) {
        if (b.dayCount < b.buildDays) return;
        b.built = 1;
        b.dayCount = 0;
        return;
    }
    if (b.dayCount < b.growDays) return;
    float t = growthTarget(growthChecks(kind, b, game.jobRatioSum));
    if (t <= b.height) {
        b.height = t;
    } else if (r >= 40 && b.height < highestGrowth(kind)) {
        b.height += 2;
    }
    if (r <= 3 && b.height > 2) b.height -= 2;
    b.dayCount = 0;
}

}  // namespace

// Each condition is written as the negation of the rule's test for "far"
// or "too many jobs", so the comparisons are the rule's own.
GrowthChecks growthChecks(BuildingKind kind, const Building& b, double jobRatioSum) {
    GrowthChecks c;
    auto add = [&c](const char* label, bool met, float cap) { c.items[c.count++] = {label, met, cap}; };
    switch (kind) {
        case BuildingKind::residence:
            add("outra casa a menos de 20", !(b.nearestResidence > 20), 6);
            add("comercio a menos de 20", !(b.nearestCommerce > 20), 4);
            add("nenhuma industria a menos de 20", !(b.nearestIndustry <= 20), 2);
            break;
        case BuildingKind::industry:
            add("outra industria a menos de 20", !(b.nearestIndustry > 20), 2);
            add("empregos por casa abaixo de 1,5", !(jobRatioSum >= 1.5), 2);
            break;
        case BuildingKind::commerce:
            add("outro comercio a menos de 20", !(b.nearestCommerce > 20), 4);
            add("empregos por casa abaixo de 1,8", !(jobRatioSum >= 1.8), 4);
            add("casa a menos de 20", !(b.nearestResidence > 20), 2);
            add("empregos por casa abaixo de 1,2", !(jobRatioSum >= 1.2), 2);
            break;
    }
    return c;
}

float growthTarget(const GrowthChecks& checks) {
    float t = 8;
    for (int i = 0; i < checks.count; ++i) {
        if (!checks.items[i].met && checks.items[i].capWhenUnmet < t) t = checks.items[i].capWhenUnmet;
    }
    return t;
}

float highestGrowth(BuildingKind kind) {
    switch (kind) {
        case BuildingKind::residence: return 8;
        case BuildingKind::industry: return 4;
        case BuildingKind::commerce: return 6;
    }
    return 8;
}

void growResidence(Building& b) { growBuilding(b, BuildingKind::residence); }
void growIndustry(Building& b) { growBuilding(b, BuildingKind::industry); }
void growCommerce(Building& b) { growBuilding(b, BuildingKind::commerce); }

void dailyGrowth() {
    passDraw = {true, false, 0, 0};
    for (Building& b : residences) growResidence(b);
    for (Building& b : industries) growIndustry(b);
    for (Building& b : commerces) growCommerce(b);
    passDraw.inPass = false;
}
