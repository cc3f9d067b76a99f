#include "sim/zoning.h"
#include <cmath>
#include <cstdio>
#include <string>
#include "platform/audio.h"
#include "platform/clock.h"
#include "sim/city_grids.h"
#include "sim/placing.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/messages.h"

namespace {

struct ZoneKind {
    const char* name;  // as the message line names it
    double cost;
    std::vector<Building>& collection;
    int& counter;
    float Building::*nearestField;  // the field every existing building lowers
};

// One refusal tone for every reason a placement is refused (each building on
// the spot, each coordinate outside the world), but at most this many for one
// key press: every tone holds the game for 250 ms.
constexpr int maxRefusalTones = 4;

void refuse(int reasons) {
    for (int i = 0; i < reasons && i < maxRefusalTones; ++i) playTone(1000, 250);
}

// How many buildings stand exactly on the spot; counting stops once the
// tones are used up.
int buildingsOnSpot(float tx, float tz) {
    int found = 0;
    for (const std::vector<Building>* kind : {&residences, &commerces, &industries}) {
        for (const Building& b : *kind) {
            if (b.x == tx && b.z == tz && ++found == maxRefusalTones) return found;
        }
    }
    return found;
}

// Lowers `field` of every building in `kind` to its distance from (tx, tz)
// and returns the smallest of those distances, 1000 when there is none.
float nearestPass(std::vector<Building>& kind, float Building::*field, float tx, float tz) {
    float minimum = 1000;
    for (Building& b : kind) {
        float dx = tx - b.x;
        float dz = tz - b.z;
        float d = std::sqrt(dx * dx + dz * dz);
        if (d < b.*field) b.*field = d;
        if (d < minimum) minimum = d;
    }
    return minimum;
}

void place(const ZoneKind& kind) {
    float tx = placingCoordinate(game.car.x);
    float tz = placingCoordinate(game.car.z);

    const int onSpot = buildingsOnSpot(tx, tz);
    const int outside = outsideWorld(game.car.x) + outsideWorld(game.car.z);
    if (onSpot > 0) showMessage("Lugar ocupado: ja ha uma construcao aqui");
    if (outside > 0) showMessage("Fora do mundo: so se constroi dentro do quadrado");
    refuse(onSpot + outside);
    if (onSpot + outside > 0) return;

    // Only the whole part of the money counts; std::trunc keeps any magnitude.
    double left = std::trunc(game.money) - kind.cost;
    if (left < 0) {
        showMessage(std::string("Dinheiro insuficiente: ") + kind.name);
        return;
    }

    Building b;
    b.nearestResidence = nearestPass(residences, kind.nearestField, tx, tz);
    b.nearestCommerce = nearestPass(commerces, kind.nearestField, tx, tz);
    b.nearestIndustry = nearestPass(industries, kind.nearestField, tx, tz);

    seedFromClock();
    const BuildingPeriods periods = drawBuildingPeriods();
    b.x = tx;
    b.y = 0;
    b.z = tz;
    b.height = 2;
    b.built = 0;
    b.dayCount = 0;
    b.buildDays = periods.buildDays;
    b.growDays = periods.growDays;
    appendRecord(kind.collection, b);

    game.money = left;
    ++kind.counter;
    playSound("ArquivosJogo\\construir.wav", false);
    game.soundRestoreCountdown = 1;
}

}  // namespace

void placeResidence() {
    std::printf("\n\n%f    %f", game.car.x, game.car.z);
    place({"uma casa custa 3.000.000", 3000000, residences, game.residenceCount, &Building::nearestResidence});
}

void placeIndustry() {
    place({"uma industria custa 5.000.000", 5000000, industries, game.industryCount, &Building::nearestIndustry});
}

void placeCommerce() {
    place({"um comercio custa 4.000.000", 4000000, commerces, game.commerceCount, &Building::nearestCommerce});
}
