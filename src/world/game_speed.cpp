/*
 * Keeps the speed at 1, 2 or 4 by doubling only below 4 and halving only above 1.
 */
#include "world/game_speed.h"

#include "world/game_state.h"

namespace {
int speed = 1;
}  // namespace

int gameSpeed() { return speed; }

void raiseGameSpeed() {
    if (speed < 4) speed *= 2;
}

void lowerGameSpeed() {
    if (speed > 1) speed /= 2;
}

void resetGameSpeed() { speed = 1; }

namespace {
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(resetGameSpeed);
}  // namespace
