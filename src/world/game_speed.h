// How fast the game's time runs for the player: 1, 2 or 4 ticks for every
// millisecond of real time. The tick itself and every rule stay the same;
// each start (and each reset) is at 1.
#pragma once

int gameSpeed();
void raiseGameSpeed();  // 1 to 2 to 4; stays at 4
void lowerGameSpeed();  // 4 to 2 to 1; stays at 1
void resetGameSpeed();
