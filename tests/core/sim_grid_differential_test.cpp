// The demolition, bounce, road and erase steps look records up in grids of
// cells; here they run side by side with plain loops over the collections
// on copies of the same seeded random cities and must agree bit for bit
// after every step: the records kept, in order, the car, money, counters and
// every sound. The cities crowd records onto cell borders, the world's edges,
// outside the world and onto one another, and change behind the grids' back
// the way tests, tools and loading do.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include "sim/city_grid.h"
#include "sim/collisions.h"
#include "sim/roads_trees.h"
#include "sim/zoning.h"
#include "sim_fixture.h"
#include "vehicle/driving.h"

namespace {

// ---- the plain scans: every record, front to back ------------------------

void plainDemolishKind(std::vector<Building>& kind, int& counter) {
    const float cx = game.car.x, cz = game.car.z;
    std::size_t matches = 0, last = 0;
    for (std::size_t i = 0; i < kind.size(); ++i) {
        const Building& b = kind[i];
        if (b.built != 0 && b.x - 2 < cx && cx < b.x + 2 && b.z - 2 < cz && cz < b.z + 2) {
            ++matches;
            last = i;
        }
    }
    if (matches == 0) return;
    for (std::size_t m = 0; m < matches && m < 4; ++m) {  // at most four cues a step
        playSound("ArquivosJogo\\destruir.wav", false);
        game.soundRestoreCountdown = 1;
    }
    removeAt(kind, last);
    recomputeNearest();
    --counter;
}

void plainDemolishStep() {
    plainDemolishKind(residences, game.residenceCount);
    plainDemolishKind(commerces, game.commerceCount);
    plainDemolishKind(industries, game.industryCount);
}

void plainBounceSpeed(float& speed, float s, float c, float direction) {
    if (!(static_cast<double>(speed) > 0.0015)) return;
    float k = speed * 100.0f + 1.5f;
    game.car.x += direction * (s * k);
    game.car.z -= direction * (c * k);
    speed = 0.0015f;
    turnCar(-1.2f);
}

void plainBounceStep() {
    const float radians = static_cast<float>(game.car.heading / 180.0f * 3.141592);
    const float s = static_cast<float>(std::sin(static_cast<double>(radians)));
    const float c = static_cast<float>(std::cos(static_cast<double>(radians)));
    for (std::vector<Building>* kind : {&residences, &industries, &commerces}) {
        for (const Building& b : *kind) {
            const float cx = game.car.x, cz = game.car.z;
            if (!(b.built != 0 && b.x - 1 <= cx && cx <= b.x + 1 && b.z - 1 <= cz && cz <= b.z + 1)) continue;
            plainBounceSpeed(game.car.reverseSpeed, s, c, 1.0f);
            plainBounceSpeed(game.car.forwardSpeed, s, c, -1.0f);
        }
    }
}

float placing(float v) { return game.alignMode == 1 ? std::trunc(v) + 0.0f : v; }
bool outside(float v) { return v > 200 || v < -200; }

void plainLayRoadStep() {
    const float tx = placing(game.car.x), tz = placing(game.car.z), h = game.car.heading;
    if (outside(game.car.x) || outside(game.car.z)) return;
    bool refused = false;
    for (const RoadTile& r : roads) {
        if (r.heading == h) {
            if (r.x > tx - 1.0f && r.x < tx + 1.0f && r.z > tz - 1.0f && r.z < tz + 1.0f) refused = true;
        } else if (r.x > tx - 0.1 && r.x < tx + 0.1 && r.z > tz - 0.1 && r.z < tz + 0.1) {
            refused = true;
        }
    }
    if (refused || !(game.money >= 10000)) return;
    roads.push_back(makeRoadTile(tx, -0.9f, tz, h));
    game.money -= 10000;
    ++game.roadCount;
}

template <typename T>
bool plainEraseLast(std::vector<T>& records) {
    const float x = game.car.x, z = game.car.z;
    long last = -1;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const T& r = records[i];
        if (r.x > x - 1.0f && r.x < x + 1.0f && r.z > z - 1.0f && r.z < z + 1.0f) last = static_cast<long>(i);
    }
    if (last >= 0) removeAt(records, static_cast<std::size_t>(last));
    return last >= 0;
}

void plainEraseStep() {
    if (plainEraseLast(roads)) --game.roadCount;
    if (plainEraseLast(trees)) --game.treeCount;
}

// ---- two worlds: the game's globals (gridded) and a plain copy -----------

struct World {
    GameState state;
    std::vector<Building> residences, industries, commerces;
    std::vector<RoadTile> roads;
    std::vector<Tree> trees;
};

// Swaps `w` with the globals; swapping again puts the very same buffers back,
// so the globals' grids see no change across a visit.
void swapWith(World& w) {
    std::swap(w.state, game);
    residences.swap(w.residences);
    industries.swap(w.industries);
    commerces.swap(w.commerces);
    roads.swap(w.roads);
    trees.swap(w.trees);
}

template <typename Step>
std::vector<AudioEvent> runIn(World& w, Step step) {
    swapWith(w);
    recordedAudio().clear();
    step();
    std::vector<AudioEvent> heard = recordedAudio();
    recordedAudio().clear();
    swapWith(w);
    return heard;
}

template <typename T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectSameWorld(World& gridded, World& plain, const char* step, int round, int tick) {
    const GameState& g = gridded.state;
    const GameState& p = plain.state;
    SCOPED_TRACE(::testing::Message() << step << " in round " << round << ", tick " << tick);
    EXPECT_TRUE(sameBits(gridded.residences, plain.residences));
    EXPECT_TRUE(sameBits(gridded.industries, plain.industries));
    EXPECT_TRUE(sameBits(gridded.commerces, plain.commerces));
    EXPECT_TRUE(sameBits(gridded.roads, plain.roads));
    EXPECT_TRUE(sameBits(gridded.trees, plain.trees));
    EXPECT_TRUE(sameBits(g.car.x, p.car.x) && sameBits(g.car.z, p.car.z) && sameBits(g.car.heading, p.car.heading));
    EXPECT_TRUE(sameBits(g.car.forwardSpeed, p.car.forwardSpeed) && sameBits(g.car.reverseSpeed, p.car.reverseSpeed));
    EXPECT_EQ(g.money, p.money);
    EXPECT_EQ(g.residenceCount, p.residenceCount);
    EXPECT_EQ(g.industryCount, p.industryCount);
    EXPECT_EQ(g.commerceCount, p.commerceCount);
    EXPECT_EQ(g.roadCount, p.roadCount);
    EXPECT_EQ(g.treeCount, p.treeCount);
    EXPECT_EQ(g.soundRestoreCountdown, p.soundRestoreCountdown);
}

bool sameSounds(const std::vector<AudioEvent>& a, const std::vector<AudioEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].path != b[i].path || a[i].loop != b[i].loop ||
            a[i].frequencyHz != b[i].frequencyHz || a[i].durationMs != b[i].durationMs)
            return false;
    }
    return true;
}

// ---- seeded random cities -------------------------------------------------

class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    int below(int n) { return static_cast<int>(engine_() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }
    float between(float low, float high) {
        return low + (high - low) * static_cast<float>(engine_() >> 8) / 16777216.0f;
    }
    template <typename T, std::size_t N>
    T pick(const T (&options)[N]) { return options[below(static_cast<int>(N))]; }

private:
    std::mt19937 engine_;
};

// Where records crowd: anywhere in the world, on cell borders and corners,
// on the world's edges, and outside it, near and far.
float hotSpot(Dice& dice) {
    switch (dice.below(6)) {
    case 0: return dice.between(-200, 200);
    case 1: return static_cast<float>(gridOrigin + gridCellSize * dice.below(101));
    case 2: return dice.pick({-200.0f, 200.0f, -199.99998f, 199.99998f, 200.00002f});
    case 3: return dice.pick({-200.5f, 201.0f, 202.0f, -203.9f, 260.0f, 300.0f});
    case 4: return dice.pick({-1e6f, 3e7f, 1e30f, -FLT_MAX});
    default: return dice.pick({0.0f, -0.0f, 2.0f, -2.0f, 1.0f, 4.0f});
    }
}

// An offset from a hot spot: exactly the reach of a test, a float step
// beside it, or anywhere close.
float offset(Dice& dice) {
    const float exact = dice.pick({0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.1f, -0.1f, 0.5f, 3.0f});
    switch (dice.below(3)) {
    case 0: return exact;
    case 1: return std::nextafter(exact, dice.chance(50) ? INFINITY : -INFINITY);
    default: return dice.between(-3.5f, 3.5f);
    }
}

struct Spots {
    std::vector<std::pair<float, float>> centres;
};

float rare(Dice& dice, float usual) {
    if (!dice.chance(2)) return usual;
    return dice.pick({NAN, INFINITY, -INFINITY});
}

std::pair<float, float> nearSpot(Dice& dice, const Spots& spots) {
    const auto& c = spots.centres[static_cast<std::size_t>(dice.below(static_cast<int>(spots.centres.size())))];
    return {rare(dice, c.first + offset(dice)), rare(dice, c.second + offset(dice))};
}

Building randomBuilding(Dice& dice, const Spots& spots, int id) {
    Building b = simtest::building(0, 0, dice.chance(80) ? 1 : 0);
    std::tie(b.x, b.z) = nearSpot(dice, spots);
    b.buildDays = id;  // tells records at the same spot apart
    return b;
}

RoadTile randomRoad(Dice& dice, const Spots& spots) {
    auto [x, z] = nearSpot(dice, spots);
    return makeRoadTile(x, -0.9f, z, dice.pick({0.0f, 0.0f, 30.0f, 90.0f, -45.5f}));
}

Tree randomTree(Dice& dice, const Spots& spots, int id) {
    auto [x, z] = nearSpot(dice, spots);
    return {x, static_cast<float>(id), z};
}

void addBuilding(Dice& dice, const Spots& spots, int id) {
    const Building b = randomBuilding(dice, spots, id);
    switch (dice.below(3)) {
    case 0: residences.push_back(b); ++game.residenceCount; break;
    case 1: industries.push_back(b); ++game.industryCount; break;
    default: commerces.push_back(b); ++game.commerceCount; break;
    }
}

void fillCity(Dice& dice, const Spots& spots, int buildings, int tiles, int treeCount, int& id) {
    for (int i = 0; i < buildings; ++i) addBuilding(dice, spots, ++id);
    for (int i = 0; i < tiles; ++i) roads.push_back(randomRoad(dice, spots));
    for (int i = 0; i < treeCount; ++i) trees.push_back(randomTree(dice, spots, ++id));
    game.roadCount = static_cast<int>(roads.size());
    game.treeCount = static_cast<int>(trees.size());
}

// Changes to the globals' collections made without the steps, as tests,
// tools and loading make them; the plain world is copied afterwards.
void changeBehindTheGrids(Dice& dice, const Spots& spots, int& id) {
    switch (dice.below(5)) {
    case 0:  // appended straight into the collections
        fillCity(dice, spots, dice.below(4), dice.below(6), dice.below(3), id);
        break;
    case 1:  // a record removed from the middle without the grid
        if (!roads.empty()) {
            removeAt(roads, static_cast<std::size_t>(dice.below(static_cast<int>(roads.size()))));
            --game.roadCount;
        }
        if (!residences.empty()) {
            removeAt(residences, static_cast<std::size_t>(dice.below(static_cast<int>(residences.size()))));
            --game.residenceCount;
        }
        break;
    case 2: {  // emptied and refilled to the same sizes
        const std::size_t b = residences.size() + industries.size() + commerces.size();
        const std::size_t r = roads.size(), t = trees.size();
        resetGame();
        game.money = 1e12;
        fillCity(dice, spots, static_cast<int>(b), static_cast<int>(r), static_cast<int>(t), id);
        break;
    }
    case 3:  // the last record swapped for another
        if (!trees.empty()) trees.back() = randomTree(dice, spots, ++id);
        break;
    default:  // placed through the game's own key actions
        game.car.x = placing(nearSpot(dice, spots).first);
        game.alignMode = dice.chance(50) ? 1 : 0;
        if (dice.chance(50)) placeIndustry(); else placeCommerce();
        plantTree();
        break;
    }
}

void placeCar(Dice& dice, const Spots& spots) {
    std::tie(game.car.x, game.car.z) = nearSpot(dice, spots);
    game.car.heading = dice.pick({0.0f, 30.0f, 90.0f, -45.5f, -359.5f, 137.25f});
    game.car.forwardSpeed = dice.pick({0.0f, 0.001f, 0.0015f, 0.008f, 0.05f});
    game.car.reverseSpeed = dice.pick({0.0f, 0.0015f, 0.004f});
    game.alignMode = dice.chance(30) ? 1 : 0;
    game.money = dice.chance(10) ? 15000 : 1e12;
}

struct Step {
    const char* name;
    void (*gridded)();
    void (*plain)();
};

const Step steps[] = {
    {"demolishStep", demolishStep, plainDemolishStep},
    {"bounceStep", bounceStep, plainBounceStep},
    {"layRoadStep", layRoadStep, plainLayRoadStep},
    {"eraseStep", eraseStep, plainEraseStep},
};

struct SoakCase {
    unsigned seed;
    int rounds;
    int hotSpots;
    int buildings, tiles, treeCount;
    int ticks;
};

class GridDifferential : public simtest::SimFixture, public ::testing::WithParamInterface<SoakCase> {};

// Each round builds a city in the globals, copies it into a plain world and
// runs random steps on both, with the car moved between hot spots and the
// collections changed behind the grids now and then.
TEST_P(GridDifferential, GriddedStepsMatchPlainScansTickByTick) {
    const SoakCase& c = GetParam();
    Dice dice(c.seed);
    int id = 0;
    for (int round = 0; round < c.rounds; ++round) {
        resetGame();
        game.money = 1e12;
        Spots spots;
        for (int i = 0; i < c.hotSpots; ++i) spots.centres.emplace_back(hotSpot(dice), hotSpot(dice));
        fillCity(dice, spots, dice.below(c.buildings + 1), dice.below(c.tiles + 1), dice.below(c.treeCount + 1), id);
        for (int tick = 0; tick < c.ticks; ++tick) {
            if (dice.chance(3)) changeBehindTheGrids(dice, spots, id);
            placeCar(dice, spots);
            World gridded, plain;
            swapWith(gridded);  // the globals' buffers move into `gridded`...
            plain = gridded;    // ...are copied...
            swapWith(gridded);  // ...and go back untouched
            const Step& step = steps[dice.below(4)];
            std::vector<AudioEvent> heardPlain = runIn(plain, step.plain);
            recordedAudio().clear();
            step.gridded();
            std::vector<AudioEvent> heardGridded = recordedAudio();
            swapWith(gridded);
            expectSameWorld(gridded, plain, step.name, round, tick);
            EXPECT_TRUE(sameSounds(heardGridded, heardPlain)) << step.name << " round " << round << " tick " << tick;
            swapWith(gridded);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GridDifferential, ::testing::Values(
    // Small crowded cities, many rounds: overlaps, borders, edges, outsiders.
    SoakCase{1, 150, 3, 40, 120, 40, 120},
    SoakCase{2, 150, 1, 80, 200, 60, 120},
    // Few, larger cities spread wider: removals deep inside long collections.
    SoakCase{3, 4, 40, 3000, 12000, 3000, 400}));

// ---- collections changed behind the grids' back --------------------------

struct Rewrite {
    const char* what;
    void (*change)();  // leaves one completed residence under the car at (50, 50)
};

class GridsFollowTheCollections : public simtest::SimFixture, public ::testing::WithParamInterface<Rewrite> {};

// The grids have seen residences at (10, 10), (20, 20), (30, 30); each change
// puts a residence under the car, and demolition must find it.
TEST_P(GridsFollowTheCollections, DemolitionFindsTheResidenceUnderTheCar) {
    for (float v : {10.0f, 20.0f, 30.0f}) simtest::addResidence(simtest::building(v, v));
    game.car.x = 50;
    game.car.z = 50;
    demolishStep();
    ASSERT_EQ(residences.size(), 3u);
    GetParam().change();
    game.car.x = 50;  // a reset puts the car back at the origin
    game.car.z = 50;
    const std::size_t before = residences.size();
    demolishStep();
    EXPECT_EQ(residences.size(), before - 1) << GetParam().what;
    for (const Building& b : residences) EXPECT_NE(b.x, 50.0f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Changes, GridsFollowTheCollections, ::testing::Values(
    Rewrite{"pushed at the back", [] { simtest::addResidence(simtest::building(50, 50)); }},
    Rewrite{"refilled after a reset, same size and ends", [] {
        resetGame();
        for (float v : {10.0f, 50.0f, 30.0f}) simtest::addResidence(simtest::building(v, v));
    }},
    Rewrite{"last one replaced", [] { residences.back() = simtest::building(50, 50); }},
    Rewrite{"one removed from the middle, one pushed", [] {
        removeAt(residences, 1);
        residences.push_back(simtest::building(50, 50));
    }},
    Rewrite{"the front removed", [] {
        removeAt(residences, 0);
        residences.push_back(simtest::building(50, 50));
        residences.push_back(simtest::building(60, 60));
    }}));

}  // namespace
