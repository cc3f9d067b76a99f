// The daily life of buildings: construction days, then growth or decline
// toward the height their neighbours and the job ratio allow. The rule's
// conditions are public so that what the player is shown is the rule itself.
#pragma once
#include "world/city.h"

void dailyGrowth();
void growResidence(Building& b);
void growIndustry(Building& b);
void growCommerce(Building& b);

// One condition of a kind's growth rule for one building: what it asks, in
// the player's words, whether it holds, and the height the building is held
// to while it does not.
struct GrowthCheck {
    const char* label;
    bool met;
    float capWhenUnmet;
};

// A kind's conditions in the rule's order (at most four).
struct GrowthChecks {
    GrowthCheck items[4];
    int count = 0;
};

GrowthChecks growthChecks(BuildingKind kind, const Building& b, double jobRatioSum);
// The height the rule allows now: 8 lowered to the cap of every unmet
// condition. The daily step moves toward it.
float growthTarget(const GrowthChecks& checks);
// The highest height growth itself reaches for the kind.
float highestGrowth(BuildingKind kind);
