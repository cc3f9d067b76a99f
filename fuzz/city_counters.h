// The check every fuzzer that loads a city makes: each counter in the game
// state equals the size of its collection.
#pragma once
#include "world/city.h"
#include "world/game_state.h"

inline bool countersMatch() {
    return game.residenceCount == static_cast<int>(residences.size()) &&
           game.commerceCount == static_cast<int>(commerces.size()) &&
           game.industryCount == static_cast<int>(industries.size()) &&
           game.roadCount == static_cast<int>(roads.size()) &&
           game.treeCount == static_cast<int>(trees.size());
}
