#include "sim/roads_trees.h"

#include <cmath>

#include "sim/placing.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

const double roadCost = 10000;
const double treeCost = 2000;

bool carOutsideWorld() { return outsideWorld(game.car.x) || outsideWorld(game.car.z); }

// The open square around a centre: v strictly within (centre - t, centre +
// t) on both axes. The 0.1 tolerance is worked in double precision, the
// 1-unit one in single. Each axis is one test (& rather than &&), so it
// costs the loops below one branch.
struct OpenSquare {
    float xLow, xHigh, zLow, zHigh;
    bool holdsX(float x) const { return (x > xLow) & (x < xHigh); }
    bool holdsZ(float z) const { return (z > zLow) & (z < zHigh); }
    bool holds(float x, float z) const { return holdsX(x) && holdsZ(z); }
};

OpenSquare unitSquare(float cx, float cz) { return {cx - 1.0f, cx + 1.0f, cz - 1.0f, cz + 1.0f}; }

// For a float x, x > d in double holds exactly when x exceeds the largest
// float not above d, and x < d when x is below the smallest float not under
// d: the tenth square's double bounds become float ones with the same answers.
float floatBelow(double d) {
    float f = static_cast<float>(d);
    return static_cast<double>(f) > d ? std::nextafter(f, -INFINITY) : f;
}

float floatAbove(double d) {
    float f = static_cast<float>(d);
    return static_cast<double>(f) < d ? std::nextafter(f, INFINITY) : f;
}

OpenSquare tenthSquare(float cx, float cz) {
    return {floatBelow(cx - 0.1), floatAbove(cx + 0.1), floatBelow(cz - 0.1), floatAbove(cz + 0.1)};
}

// The loops below visit thousands of records, nearly all of them far from
// the car on x: one well-predicted test on x passes over those, and only the
// few left are looked at in full.

// A tile with the same heading is too close within one unit; any other
// within a tenth.
bool anyRoadTooClose(float tx, float tz, float h) {
    const OpenSquare same = unitSquare(tx, tz), other = tenthSquare(tx, tz);
    const float xLow = std::fmin(same.xLow, other.xLow), xHigh = std::fmax(same.xHigh, other.xHigh);
    for (const RoadTile& r : roads) {
        if (!((r.x > xLow) & (r.x < xHigh))) continue;  // too far on x for either tolerance
        if (r.heading == h ? same.holds(r.x, r.z) : other.holds(r.x, r.z)) return true;
    }
    return false;
}

// Position of the last record whose centre lies in the open unit square
// around the car, or -1.
template <typename T>
long lastUnderCar(const std::vector<T>& records) {
    const OpenSquare square = unitSquare(game.car.x, game.car.z);
    for (std::size_t i = records.size(); i-- > 0;) {
        if (square.holds(records[i].x, records[i].z)) return static_cast<long>(i);
    }
    return -1;
}

}  // namespace

void layRoadStep() {
    float tx = placingCoordinate(game.car.x);
    float tz = placingCoordinate(game.car.z);
    float h = game.car.heading;
    if (carOutsideWorld()) return;
    if (anyRoadTooClose(tx, tz, h) || !(game.money >= roadCost)) return;
    roads.push_back(makeRoadTile(tx, -0.9f, tz, h));
    game.money -= roadCost;
    ++game.roadCount;
}

void plantTree() {
    float tx = placingCoordinate(game.car.x);
    float tz = placingCoordinate(game.car.z);
    if (carOutsideWorld()) return;
    for (const Tree& t : trees) {
        if (t.x == tx && t.z == tz) return;
    }
    if (!(game.money >= treeCost)) return;
    trees.push_back({tx, 0, tz});
    ++game.treeCount;
    game.money -= treeCost;
}

void eraseStep() {
    long road = lastUnderCar(roads);
    if (road >= 0) {
        removeAt(roads, static_cast<std::size_t>(road));
        --game.roadCount;
    }
    long tree = lastUnderCar(trees);
    if (tree >= 0) {
        removeAt(trees, static_cast<std::size_t>(tree));
        --game.treeCount;
    }
}
