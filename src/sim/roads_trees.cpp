#include "sim/roads_trees.h"

#include <cmath>

#include "sim/city_grids.h"
#include "sim/placing.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/messages.h"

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

// The cells that can hold a centre strictly inside the square.
CellSpan cellsOf(const OpenSquare& square) {
    return cellSpan(square.xLow, square.xHigh, square.zLow, square.zHigh);
}

// A tile with the same heading is too close within one unit; any other
// within a tenth.
bool anyRoadTooClose(float tx, float tz, float h) {
    const OpenSquare same = unitSquare(tx, tz), other = tenthSquare(tx, tz);
    const OpenSquare either = {std::fmin(same.xLow, other.xLow), std::fmax(same.xHigh, other.xHigh),
                               std::fmin(same.zLow, other.zLow), std::fmax(same.zHigh, other.zHigh)};
    bool tooClose = false;
    visitCells(gridOf(roads), cellsOf(either), [&](const GridEntry& e) {
        if (!either.holds(e.x, e.z)) return;  // too far for either tolerance
        tooClose |= roads[e.index].heading == h ? same.holds(e.x, e.z) : other.holds(e.x, e.z);
    });
    return tooClose;
}

// Removes the last record whose centre lies in the open unit square around
// the car, if any; says whether one went.
template <typename T>
bool eraseLastUnderCar(std::vector<T>& records) {
    if (records.empty()) return false;
    const OpenSquare square = unitSquare(game.car.x, game.car.z);
    bool found = false;
    std::size_t last = 0;
    visitCells(gridOf(records), cellsOf(square), [&](const GridEntry& e) {
        if (square.holds(e.x, e.z) && (!found || e.index > last)) {
            found = true;
            last = e.index;
        }
    });
    if (found) removeRecord(records, last);
    return found;
}

}  // namespace

void layRoadStep() {
    float tx = placingCoordinate(game.car.x);
    float tz = placingCoordinate(game.car.z);
    float h = game.car.heading;
    if (carOutsideWorld()) return;
    if (anyRoadTooClose(tx, tz, h)) return;
    if (!(game.money >= roadCost)) {
        showMessage("Dinheiro insuficiente: um trecho de estrada custa 10.000");
        return;
    }
    appendRecord(roads, makeRoadTile(tx, -0.9f, tz, h));
    game.money -= roadCost;
    ++game.roadCount;
}

void plantTree() {
    float tx = placingCoordinate(game.car.x);
    float tz = placingCoordinate(game.car.z);
    if (carOutsideWorld()) {
        showMessage("Fora do mundo: so se planta dentro do quadrado");
        return;
    }
    for (const Tree& t : trees) {
        if (t.x == tx && t.z == tz) {
            showMessage("Lugar ocupado: ja ha uma arvore aqui");
            return;
        }
    }
    if (!(game.money >= treeCost)) {
        showMessage("Dinheiro insuficiente: uma arvore custa 2.000");
        return;
    }
    appendRecord(trees, Tree{tx, 0, tz});
    ++game.treeCount;
    game.money -= treeCost;
}

void eraseStep() {
    if (eraseLastUnderCar(roads)) --game.roadCount;
    if (eraseLastUnderCar(trees)) --game.treeCount;
}
