#include "sim/roads_trees.h"
#include "sim/placing.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

const double roadCost = 10000;
const double treeCost = 2000;

bool carOutsideWorld() { return outsideWorld(game.car.x) || outsideWorld(game.car.z); }

// Open square test: v strictly within (centre - t, centre + t). The 0.1
// tolerance is worked in double precision, the 1-unit one in single.
bool within(float v, float centre, double t) { return v > centre - t && v < centre + t; }
bool within(float v, float centre, float t) { return v > centre - t && v < centre + t; }

bool roadTooClose(const RoadTile& r, float tx, float tz, float h) {
    if (r.heading == h) return within(r.x, tx, 1.0f) && within(r.z, tz, 1.0f);
    return within(r.x, tx, 0.1) && within(r.z, tz, 0.1);
}

// Position of the last record whose centre lies in the open unit square
// around the car, or -1.
template <typename T>
long lastUnderCar(const std::vector<T>& records) {
    long last = -1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (within(records[i].x, game.car.x, 1.0f) && within(records[i].z, game.car.z, 1.0f))
            last = static_cast<long>(i);
    }
    return last;
}

}  // namespace

void layRoadStep() {
    float tx = placingCoordinate(game.car.x);
    float tz = placingCoordinate(game.car.z);
    float h = game.car.heading;
    if (carOutsideWorld()) return;
    bool refused = false;
    for (const RoadTile& r : roads) {
        if (roadTooClose(r, tx, tz, h)) refused = true;
    }
    if (refused || !(game.money >= roadCost)) return;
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
