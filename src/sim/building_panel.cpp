/*
 * Turns the building nearest the car into lines of text. The car's position goes into the nearest
 * search, which yields a kind and an index; these pick the record, and the growth rule's checks on
 * it supply both the target in the state line and one line per condition. No building is changed
 * here: the text forecasts the daily step from the current values.
 */
#include "sim/building_panel.h"

#include <cstdio>

#include "sim/city_grids.h"
#include "sim/growth.h"
#include "world/game_state.h"

namespace {

std::vector<Building>& collectionOf(BuildingKind kind) {
    switch (kind) {
        case BuildingKind::industry: return industries;
        case BuildingKind::commerce: return commerces;
        case BuildingKind::residence: break;
    }
    return residences;
}

std::string whole(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(v));
    return buffer;
}

std::string stateLine(BuildingKind kind, const Building& b, float target) {
    if (b.built == 0) {
        // The daily step raises dayCount before comparing it, so with buildDays 5 and dayCount 4
        // the next day completes the building: 1 left means tomorrow.
        const int left = b.buildDays - b.dayCount;
        if (left <= 1) return "em construcao: pronta amanha";
        return "em construcao: faltam " + std::to_string(left) + " dias";
    }
    // As the daily step goes: down to the target at once, up a level at a
    // time toward it while below the kind's highest.
    const std::string now = "altura " + whole(b.height);
    if (target < b.height) return now + ", vai baixar para " + whole(target);
    // An unhindered target is 8 for every kind, so it is cut to the kind's own top: an industry of
    // height 2 with all conditions met reads 4.
    const float reach = target < highestGrowth(kind) ? target : highestGrowth(kind);
    if (reach > b.height) return now + ", pode chegar a " + whole(reach);
    return now + ", o maximo que pode aqui";
}

}  // namespace

const char* kindName(BuildingKind kind) {
    switch (kind) {
        case BuildingKind::residence: return "Casa";
        case BuildingKind::industry: return "Industria";
        case BuildingKind::commerce: return "Comercio";
    }
    return "";
}

// Only the buildings in the grid cells within reach can be the nearest.
bool nearestBuildingTo(float x, float z, InspectedBuilding& out) {
    float best = 0;
    bool found = false;
    for (BuildingKind kind : {BuildingKind::residence, BuildingKind::commerce, BuildingKind::industry}) {
        const std::vector<Building>& all = collectionOf(kind);
        if (all.empty()) continue;
        visitCells(gridOf(all), cellsNear(x, z, inspectReach), [&](const GridEntry& e) {
            const float dx = all[e.index].x - x, dz = all[e.index].z - z;
            const float d = dx * dx + dz * dz;
            // Distances stay squared: offsets 6 and 8 give 100, still within reach 10. On a tie
            // the first one found stays, so a residence wins over a commerce.
            if (d <= inspectReach * inspectReach && (!found || d < best)) {
                best = d;
                out = {kind, e.index};
                found = true;
            }
        });
    }
    return found;
}

std::vector<std::string> buildingPanelLines(BuildingKind kind, const Building& b, double jobRatioSum) {
    const GrowthChecks checks = growthChecks(kind, b, jobRatioSum);
    std::vector<std::string> lines = {kindName(kind), stateLine(kind, b, growthTarget(checks))};
    for (int i = 0; i < checks.count; ++i) {
        const GrowthCheck& c = checks.items[i];
        // The cap shown is this condition's own; the lowest unmet one sets the target.
        lines.push_back(std::string(c.label) + (c.met ? ": sim" : ": nao (fica em " + whole(c.capWhenUnmet) + ")"));
    }
    return lines;
}

std::vector<std::string> buildingPanelLinesNearCar() {
    InspectedBuilding found;
    if (!nearestBuildingTo(game.car.x, game.car.z, found)) {
        return {"Nenhuma construcao a menos de 10", "chegue mais perto de uma casa, comercio ou industria"};
    }
    return buildingPanelLines(found.kind, collectionOf(found.kind)[found.index], game.jobRatioSum);
}
