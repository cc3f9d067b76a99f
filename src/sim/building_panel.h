// What the player asks about the building nearest the car (the `i` panel):
// its kind, its construction or height, and each condition of its growth
// rule, met or not, read from the growth rule itself. Without GL.
#pragma once
#include <string>
#include <vector>

#include "world/city.h"

constexpr float inspectReach = 10;  // the panel names a building this close to the car or closer

struct InspectedBuilding {
    BuildingKind kind = BuildingKind::residence;
    std::size_t index = 0;   // in its kind's collection
};

// The building whose centre is nearest the car (x, z) within inspectReach;
// false when there is none.
bool nearestBuildingTo(float x, float z, InspectedBuilding& out);

// The panel's lines for that building: kind, construction days left or the
// height with the height the rule lets it reach (or drop to), then one line
// per growth condition ("comercio a menos de 20: sim").
std::vector<std::string> buildingPanelLines(BuildingKind kind, const Building& b, double jobRatioSum);

// The panel's lines for the car's position now, or the line that says no
// building is near.
std::vector<std::string> buildingPanelLinesNearCar();

const char* kindName(BuildingKind kind);  // "Casa", "Comercio", "Industria"
