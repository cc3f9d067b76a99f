#include "sim/collisions.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "platform/audio.h"
#include "sim/city_grids.h"
#include "vehicle/driving.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/messages.h"

namespace {

constexpr std::size_t maxCuesPerStep = 4;

// Removes the last completed building of one kind whose open square of
// half-size 2 holds the car; the cue sounds once for every match. Only the
// buildings in the grid cells around the car can match.
void demolishKind(std::vector<Building>& kind, int& counter, const char* said) {
    if (kind.empty()) return;
    const float cx = game.car.x;
    const float cz = game.car.z;
    const CityGrid& grid = gridOf(kind);
    std::size_t matches = 0;
    std::size_t last = 0;
    visitCells(grid, cellsNear(cx, cz, 2), [&](const GridEntry& e) {
        if (inDemolitionSquare(e.x, e.z, cx, cz) && kind[e.index].built != 0) {
            ++matches;
            last = std::max<std::size_t>(last, e.index);
        }
    });
    if (matches == 0) return;
    // Each play of the cue replaces the one before: past a few, more plays in
    // one step are never heard, and a stack of buildings would hold the game.
    for (std::size_t m = 0; m < matches && m < maxCuesPerStep; ++m) {
        playSound("ArquivosJogo\\destruir.wav", false);
        game.soundRestoreCountdown = 1;
    }
    removeRecord(kind, last);
    recomputeNearest();  // reads the counters before this kind's drops
    --counter;
    showMessage(said);
}

float wholeDistance(const Building& a, const Building& b) {
    float dx = a.x - b.x;
    float dz = a.z - b.z;
    return std::trunc(std::sqrt(dx * dx + dz * dz));  // no int cast: any size is safe
}

void lower(float& field, float n) {
    if (n < field) field = n;
}

// Same-kind pairs: a distance that cuts to 0 is the building itself or a
// twin closer than one unit, and counts for neither.
void sameKindPass(std::vector<Building>& kind, float Building::*field) {
    for (Building& a : kind) {
        for (Building& b : kind) {
            float n = wholeDistance(a, b);
            if (n != 0) {
                lower(b.*field, n);
                lower(a.*field, n);
            }
        }
    }
}

// Pairs of two kinds lower each other's field for the other kind.
void crossKindPass(std::vector<Building>& first, float Building::*firstField,
                   std::vector<Building>& second, float Building::*secondField) {
    for (Building& a : first) {
        for (Building& b : second) {
            float n = wholeDistance(a, b);
            lower(b.*secondField, n);
            lower(a.*firstField, n);
        }
    }
}

bool bounceMatch(const Building& b) {
    const float cx = game.car.x;
    const float cz = game.car.z;
    return b.built != 0 && b.x - 1 <= cx && cx <= b.x + 1 && b.z - 1 <= cz && cz <= b.z + 1;
}

// Positions, in collection order, of the buildings from `from` on that the
// closed square of half-size 1 around the car can reach.
const std::vector<std::uint32_t>& bounceCandidates(const CityGrid& grid, std::size_t from) {
    static std::vector<std::uint32_t> found;
    found.clear();
    visitCells(grid, cellsNear(game.car.x, game.car.z, 1), [&](const GridEntry& e) {
        if (e.index >= from) found.push_back(e.index);
    });
    std::sort(found.begin(), found.end());
    return found;
}

// Pushes the car by speed * 100 + 1.5 along (s, -c) times `direction`, leaves
// the speed at 0.0015 and turns the car, when the speed is above 0.0015.
void bounceSpeed(float& speed, float s, float c, float direction) {
    if (!(static_cast<double>(speed) > 0.0015)) return;
    float k = speed * 100.0f + 1.5f;
    game.car.x += direction * (s * k);
    game.car.z -= direction * (c * k);
    speed = 0.0015f;
    turnCar(-1.2f);
}

// Visits the kind's buildings in collection order as the plain loop would,
// but only those near the car; a bounce that moves the car looks afresh
// around its new position for the buildings after the one it bounced off.
void bounceKind(const std::vector<Building>& kind, float s, float c) {
    if (kind.empty()) return;
    const CityGrid& grid = gridOf(kind);
    std::size_t from = 0;
    bool moved = true;
    while (moved) {
        moved = false;
        for (std::uint32_t i : bounceCandidates(grid, from)) {
            if (!bounceMatch(kind[i])) continue;
            const float x = game.car.x, z = game.car.z;
            bounceSpeed(game.car.reverseSpeed, s, c, 1.0f);
            bounceSpeed(game.car.forwardSpeed, s, c, -1.0f);
            if (!(game.car.x == x && game.car.z == z)) {
                from = i + std::size_t{1};
                moved = true;
                break;
            }
        }
    }
}

}  // namespace

void demolishStep() {
    demolishKind(residences, game.residenceCount, "Casa demolida pelo carro");
    demolishKind(commerces, game.commerceCount, "Comercio demolido pelo carro");
    demolishKind(industries, game.industryCount, "Industria demolida pelo carro");
}

void recomputeNearest() {
    long long total = static_cast<long long>(game.residenceCount) + game.commerceCount +
                      game.industryCount;
    if (total >= 500) return;
    for (std::vector<Building>* kind : {&residences, &commerces, &industries}) {
        for (Building& b : *kind) {
            b.nearestResidence = 1000;
            b.nearestIndustry = 1000;
            b.nearestCommerce = 1000;
        }
    }
    sameKindPass(residences, &Building::nearestResidence);
    crossKindPass(residences, &Building::nearestCommerce, commerces, &Building::nearestResidence);
    crossKindPass(residences, &Building::nearestIndustry, industries, &Building::nearestResidence);
    sameKindPass(commerces, &Building::nearestCommerce);
    crossKindPass(commerces, &Building::nearestIndustry, industries, &Building::nearestCommerce);
    sameKindPass(industries, &Building::nearestIndustry);
}

void bounceStep() {
    // The angle is taken once; bounces later in this step turn the car but
    // still push along the heading it had when the step began.
    const float radians = static_cast<float>(game.car.heading / 180.0f * 3.141592);
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    for (std::vector<Building>* kind : {&residences, &industries, &commerces}) bounceKind(*kind, s, c);
}
