// The declared types of the game state and the city records, checked when
// the tests compile: the arithmetic of every step depends on them (floats
// rounded as floats, doubles for money and ratios, 32-bit counters, 8-bit
// flags, bool switches), so a field quietly widened or narrowed fails the
// build here.
#include <cstdint>
#include <type_traits>

#include "platform/dib.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

#define FIELD_IS(record, field, type) \
    static_assert(std::is_same_v<decltype(record::field), type>, #record "." #field " must be " #type)

using flag = std::int8_t;
using int32 = std::int32_t;
using rgba = float[4];
using corners = float[4][2];

static_assert(std::is_same_v<int, int32>, "int is the game's 32-bit integer");

// Economy and counters
FIELD_IS(GameState, money, double);
FIELD_IS(GameState, population, double);
FIELD_IS(GameState, residenceCount, int32);
FIELD_IS(GameState, commerceCount, int32);
FIELD_IS(GameState, industryCount, int32);
FIELD_IS(GameState, roadCount, int32);
FIELD_IS(GameState, treeCount, int32);
FIELD_IS(GameState, jobRatioSum, double);
FIELD_IS(GameState, industryFactor, double);
FIELD_IS(GameState, commerceFactor, double);
FIELD_IS(GameState, serviceFactor, double);
// Calendar and clock
FIELD_IS(GameState, simClockMs, int32);
FIELD_IS(GameState, tickInDay, int32);
FIELD_IS(GameState, day, int32);
FIELD_IS(GameState, month, int32);
FIELD_IS(GameState, year, int32);
// View and display options
FIELD_IS(GameState, viewMode, int32);
FIELD_IS(GameState, windowWidth, int32);
FIELD_IS(GameState, windowHeight, int32);
FIELD_IS(GameState, night, bool);
FIELD_IS(GameState, texturesOn, bool);
FIELD_IS(GameState, linesOn, bool);
FIELD_IS(GameState, animationsOn, bool);
FIELD_IS(GameState, coordinatesOn, bool);
FIELD_IS(GameState, countersOn, bool);
FIELD_IS(GameState, messageOn, bool);
FIELD_IS(GameState, alignMode, bool);
// Keys held and one-shot arming
FIELD_IS(GameState, upHeld, flag);
FIELD_IS(GameState, downHeld, flag);
FIELD_IS(GameState, leftHeld, flag);
FIELD_IS(GameState, rightHeld, flag);
FIELD_IS(GameState, brakeHeld, flag);
FIELD_IS(GameState, roadKeyHeld, flag);
FIELD_IS(GameState, eraseKeyHeld, flag);
FIELD_IS(GameState, sideStepArmed, flag);
FIELD_IS(GameState, snapArmed, int32);
FIELD_IS(GameState, lastMouseX, int32);
FIELD_IS(GameState, car, CarState);
// Camera
FIELD_IS(GameState, cameraHeading, float);
FIELD_IS(GameState, walkerX, float);
FIELD_IS(GameState, walkerZ, float);
FIELD_IS(GameState, cameraY, float);
// Sky and season
FIELD_IS(GameState, orbitAngle, float);
FIELD_IS(GameState, driftAngle, float);
FIELD_IS(GameState, groundColor, rgba);
FIELD_IS(GameState, lineColor, rgba);
FIELD_IS(GameState, lastSeasonDay, float);
// Sound bookkeeping
FIELD_IS(GameState, musicOn, bool);
FIELD_IS(GameState, soundRestoreCountdown, int32);
FIELD_IS(GameState, engineLoopOn, int32);
FIELD_IS(GameState, musicLoopOn, int32);

FIELD_IS(CarState, x, float);
FIELD_IS(CarState, y, float);
FIELD_IS(CarState, z, float);
FIELD_IS(CarState, heading, float);
FIELD_IS(CarState, forwardSpeed, float);
FIELD_IS(CarState, reverseSpeed, float);
FIELD_IS(CarState, wheelSpin, float);
FIELD_IS(CarState, sideStepAngle, float);

FIELD_IS(Building, x, float);
FIELD_IS(Building, y, float);
FIELD_IS(Building, z, float);
FIELD_IS(Building, height, float);
FIELD_IS(Building, built, int32);
FIELD_IS(Building, nearestResidence, float);
FIELD_IS(Building, nearestIndustry, float);
FIELD_IS(Building, nearestCommerce, float);
FIELD_IS(Building, dayCount, int32);
FIELD_IS(Building, buildDays, int32);
FIELD_IS(Building, growDays, int32);

FIELD_IS(RoadTile, x, float);
FIELD_IS(RoadTile, y, float);
FIELD_IS(RoadTile, z, float);
FIELD_IS(RoadTile, heading, float);
FIELD_IS(RoadTile, corners, corners);

FIELD_IS(Tree, x, float);
FIELD_IS(Tree, y, float);
FIELD_IS(Tree, z, float);

FIELD_IS(RgbImage, width, int32);
FIELD_IS(RgbImage, height, int32);

#undef FIELD_IS

}  // namespace
