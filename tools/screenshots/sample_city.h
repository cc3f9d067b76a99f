// Sample cities for the screenshot tool and the frame benchmark: a grown city
// with every building kind and height, built and under construction, with
// roads and trees, filled straight into the city collections.
#pragma once
#include <cmath>

#include "world/city.h"
#include "world/game_state.h"

inline void addBuilding(std::vector<Building>& kind, float x, float z, float height, int built) {
    Building b;
    b.x = x;
    b.z = z;
    b.height = height;
    b.built = built;
    kind.push_back(b);
}

inline void syncCounters() {
    game.residenceCount = static_cast<int>(residences.size());
    game.industryCount = static_cast<int>(industries.size());
    game.commerceCount = static_cast<int>(commerces.size());
    game.roadCount = static_cast<int>(roads.size());
    game.treeCount = static_cast<int>(trees.size());
}

// `buildings` buildings on a grid of blocks between roads, one in eight under
// construction, heights cycling 2 to 8 (each kind capped at its own top);
// `roadTiles` tiles laid in east-west and north-south streets; `treeCount`
// trees scattered between them at whole and half positions.
inline void fillCity(int buildings, int roadTiles, int treeCount, float spread) {
    clearCity();
    const float heights[4] = {2, 4, 6, 8};
    int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(buildings))));
    float step = 2 * spread / (perRow > 1 ? perRow : 1);
    for (int i = 0; i < buildings; ++i) {
        float x = -spread + step * (i % perRow) + 1;
        float z = -spread + step * (i / perRow) + 1;
        int built = i % 8 == 7 ? 0 : 1;
        float h = heights[(i / 3) % 4];
        switch (i % 3) {
            case 0: addBuilding(residences, x, z, h, built); break;
            case 1: addBuilding(industries, x, z, h > 4 ? 4 : h, built); break;
            case 2: addBuilding(commerces, x, z, h > 6 ? 6 : h, built); break;
        }
    }
    int perStreet = static_cast<int>(spread);  // 2-unit tiles across the city
    for (int i = 0; i < roadTiles; ++i) {
        int street = i / perStreet, along = i % perStreet;
        float across = -spread + 4 + 8 * (street / 2 % (perStreet / 4 > 0 ? perStreet / 4 : 1));
        float pos = -spread + 1 + 2 * along;
        bool eastWest = street % 2 == 0;
        roads.push_back(eastWest ? makeRoadTile(pos, -0.9f, across, 90) : makeRoadTile(across, -0.9f, pos, 0));
    }
    for (int i = 0; i < treeCount; ++i) {
        Tree t;
        t.x = -spread + std::fmod(i * 7.5f, 2 * spread);
        t.z = -spread + std::fmod(i * 13.25f + (i % 3) * 0.5f, 2 * spread);
        trees.push_back(t);
    }
    syncCounters();
}
