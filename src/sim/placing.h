// Where the car places things: the car's position, cut to whole units in
// align mode, and the world square that placing and road laying accept.
#pragma once
#include <cmath>
#include "world/game_state.h"

// Truncates toward zero when align mode is on. Adding +0 turns the -0 that
// truncating (-1, 0) gives into the plain 0 a whole-number cut would store.
inline float placingCoordinate(float v) {
    return game.alignMode ? std::trunc(v) + 0.0f : v;
}

// The world runs from -200 to 200 on both axes, limits included.
inline bool outsideWorld(float v) { return v > 200 || v < -200; }
