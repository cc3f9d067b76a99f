/*
 * Owns the city's five collections, works out road tile corners and draws building periods.
 */
#include "world/city.h"
#include <cmath>

#include "platform/game_rand.h"

std::vector<Building> residences;
std::vector<Building> industries;
std::vector<Building> commerces;
std::vector<RoadTile> roads;
std::vector<Tree> trees;
unsigned cityGeneration = 0;

RoadTile makeRoadTile(float x, float y, float z, float heading) {
    static const double offsets[4] = {-45, 45, 135, -135};
    RoadTile tile;
    tile.x = x;
    tile.y = y;
    tile.z = z;
    tile.heading = heading;
    for (int i = 0; i < 4; ++i) {
        // The corners lie on the diagonals, the square root of 2 from the centre, which makes a 2
        // by 2 tile: at heading 0 the first is (x - 1, z - 1) and the third (x + 1, z + 1).
        double radians = ((heading + offsets[i]) / 180) * 3.141592654;
        tile.corners[i][0] = static_cast<float>(x + std::sin(radians) * 1.41421356);
        tile.corners[i][1] = static_cast<float>(z - std::cos(radians) * 1.41421356);
    }
    return tile;
}

BuildingPeriods drawBuildingPeriods() {
    BuildingPeriods periods;
    periods.buildDays = gameRand() % 10 + 5;
    periods.growDays = gameRand() % 30 + 5;
    return periods;
}

void clearCity() {
    residences.clear();
    industries.clear();
    commerces.clear();
    roads.clear();
    trees.clear();
    ++cityGeneration;
}
