// The two cities the game's end is measured on: ten times a large city
// (5,000 buildings, 50,000 road tiles, 10,000 trees) and a city at the
// loader's caps (maxSavedRecords of every kind), filled straight into the
// city collections, with two years of history. bench/end_bench.cpp times the
// end's steps in process; tools/end_bench saves them and times the game's
// whole end.
#pragma once
#include <vector>

#include "platform/audio.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/save_file.h"

// Buildings of every kind and height, the kinds in turn, at the fractional
// places a car leaves them and with the varied six-decimal distances a real
// city has; road tiles and trees spread over the world; two years of history.
inline void buildCity(int buildings, int roadTiles, int treeCount) {
    resetGame();
    setAudioBackend(nullptr);
    std::vector<Building>* kinds[3] = {&residences, &commerces, &industries};
    for (std::vector<Building>* kind : kinds) kind->reserve(static_cast<std::size_t>(buildings / 3 + 1));
    for (int i = 0; i < buildings; ++i) {
        Building b;
        b.x = -195.25f + static_cast<float>((i * 7) % 390) + 0.125f * static_cast<float>(i % 8);
        b.z = -195.75f + static_cast<float>((i / 390 * 3) % 390) + 0.0625f * static_cast<float>(i % 16);
        b.height = static_cast<float>(2 + 2 * (i % 4));
        b.built = i % 10 == 0 ? 0 : 1;
        b.nearestResidence = 2.5f + 0.37f * static_cast<float>(i % 100);
        b.nearestCommerce = 3.25f + 0.41f * static_cast<float>(i % 90);
        b.nearestIndustry = i % 7 == 0 ? 1000.0f : 4.125f + 0.53f * static_cast<float>(i % 70);
        kinds[i % 3]->push_back(b);
    }
    roads.reserve(static_cast<std::size_t>(roadTiles));
    for (int i = 0; i < roadTiles; ++i)
        roads.push_back(makeRoadTile(static_cast<float>(i % 400) - 199.5f, -0.9f,
                                     static_cast<float>(i / 400 % 400) - 199.25f, static_cast<float>(i % 360)));
    trees.reserve(static_cast<std::size_t>(treeCount));
    for (int i = 0; i < treeCount; ++i)
        trees.push_back({static_cast<float>(i % 397) - 198.5f, 0, static_cast<float>(i / 397 % 397) - 198.75f});
    game.residenceCount = static_cast<int>(residences.size());
    game.commerceCount = static_cast<int>(commerces.size());
    game.industryCount = static_cast<int>(industries.size());
    game.roadCount = roadTiles;
    game.treeCount = treeCount;
    game.money = 123456789.5;
    game.population = 987654;
    for (int m = 0; m < 24; ++m) recordMonthEnd();
}

enum City : int { tenTimes = 0, capped = 1 };

inline void buildCity(City city) {
    if (city == tenTimes) {
        buildCity(5000, 50000, 10000);
    } else {
        buildCity(3 * maxSavedRecords, maxSavedRecords, maxSavedRecords);
    }
}


inline const char* cityName(City city) { return city == tenTimes ? "ten_times" : "capped"; }
