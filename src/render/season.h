// The seasons of the ground: once a day, in the months that have one, the
// grass and grid colours take one step toward the month's colour.
#pragma once

// Applies the day's seasonal step to game.groundColor and game.lineColor,
// at most once per day of the month (tracked in game.lastSeasonDay).
void seasonStep();
