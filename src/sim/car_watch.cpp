#include "sim/car_watch.h"

#include <algorithm>
#include <vector>

#include "sim/city_grids.h"
#include "sim/collisions.h"
#include "sim/placing.h"
#include "world/game_state.h"
#include "world/messages.h"

namespace {

// A building already warned about, by kind and place: buildings have no
// other name, and two of one kind never stand on one spot.
struct Warned {
    const std::vector<Building>* kind;
    float x, z;
    bool operator==(const Warned& o) const { return kind == o.kind && x == o.x && z == o.z; }
};

std::vector<Warned> warned;
bool wasOutside = false;

// Only the buildings in the grid cells around the car can be under it.
void warnAbout(const std::vector<Building>& kind) {
    if (kind.empty()) return;
    visitCells(gridOf(kind), cellsNear(game.car.x, game.car.z, 2), [&](const GridEntry& e) {
        const Building& b = kind[e.index];
        if (!unfinishedUnderCar(b)) return;
        const Warned w{&kind, b.x, b.z};
        if (std::find(warned.begin(), warned.end(), w) != warned.end()) return;
        warned.push_back(w);
        showMessage(siteWarning);
    });
}

}  // namespace

bool unfinishedUnderCar(const Building& b) {
    return b.built == 0 && inDemolitionSquare(b.x, b.z, game.car.x, game.car.z);
}

void watchTheCar() {
    warnAbout(residences);
    warnAbout(commerces);
    warnAbout(industries);
    const bool outside = outsideWorld(game.car.x) || outsideWorld(game.car.z);
    if (outside && !wasOutside) showMessage(outsideWarning);
    wasOutside = outside;
}

void resetCarWatch() {
    warned.clear();
    wasOutside = false;
}

namespace {
[[maybe_unused]] const bool resetWithTheGame = alsoOnReset(resetCarWatch);
}  // namespace
