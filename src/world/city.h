// The city's records (buildings, road tiles, trees) and the five ordered
// collections that hold them by value. Each collection's size is mirrored by
// its counter in `game`; append and remove keep the order of creation.
#pragma once
#include <vector>

enum class BuildingKind { residence, industry, commerce };

struct Building {
    float x = 0;
    float y = 0;
    float z = 0;
    float height = 2;
    int built = 0;
    float nearestResidence = 1000;
    float nearestIndustry = 1000;
    float nearestCommerce = 1000;
    int dayCount = 0;
    int buildDays = 5;
    int growDays = 5;
};

struct RoadTile {
    float x = 0;
    float y = 0;
    float z = 0;
    float heading = 0;
    float corners[4][2] = {};  // corner 1..4, each (x, z)
};

struct Tree {
    float x = 0;
    float y = 0;
    float z = 0;
};

extern std::vector<Building> residences;
extern std::vector<Building> industries;
extern std::vector<Building> commerces;
extern std::vector<RoadTile> roads;
extern std::vector<Tree> trees;

RoadTile makeRoadTile(float x, float y, float z, float heading);

// How long a new or loaded building takes to be built and then to grow.
struct BuildingPeriods {
    int buildDays;
    int growDays;
};

// Draws a building's periods from the game's generator: two draws, the
// build days first (5 to 14), then the grow days (5 to 34). The caller seeds
// the generator; replays depend on this order and count of draws.
BuildingPeriods drawBuildingPeriods();

// Removes the record at `index`, keeping the others in order.
template <typename T>
void removeAt(std::vector<T>& collection, std::size_t index) {
    collection.erase(collection.begin() + static_cast<std::ptrdiff_t>(index));
}

// Empties all five collections (the counters are the caller's) and moves
// `cityGeneration` on, so what is derived from them knows to start afresh.
void clearCity();
extern unsigned cityGeneration;
