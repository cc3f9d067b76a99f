// A few months of a small city driven through the game's own tick: placing,
// roads and a tree, daily growth, a demolition and three month ends.
#include "shell/game_loop.h"
#include "sim/roads_trees.h"
#include "sim/zoning.h"
#include "sim_fixture.h"

namespace {

using simtest::playCount;

void runTicks(int n) {
    for (int i = 0; i < n; ++i) tick();
}
void runDays(int n) { runTicks(n * 1000); }

void moveCarTo(float x, float z) {
    game.car.x = x;
    game.car.z = z;
}

// A calendar second whose draws give buildDays 5, growDays 5 and a growth
// draw of at least 40, so every due growth step grows.
std::time_t growingSecond() {
    for (std::time_t s = simtest::fixedSecond; s < simtest::fixedSecond + 1000000; ++s) {
        simtest::Draws d = simtest::drawsAt(s);
        if (d.buildDays == 5 && d.growDays == 5 && simtest::growthDrawAt(s) >= 40) return s;
    }
    return 0;
}

struct Heights {
    float residence, commerce, industry;
    int built;
};

class SimScenario : public simtest::SimFixture {};

TEST_F(SimScenario, ThreeMonthsOfASmallCity) {
    simtest::clockSecond = growingSecond();
    ASSERT_NE(simtest::clockSecond, 0);

    // Day 1: two homes, a shop between them and a factory farther out.
    moveCarTo(0, 0);
    placeResidence();
    moveCarTo(10, 0);
    placeResidence();
    moveCarTo(5, 5);
    placeCommerce();
    moveCarTo(40, 0);
    placeIndustry();
    EXPECT_EQ(game.money, 85000000);
    EXPECT_EQ(playCount("ArquivosJogo\\construir.wav"), 4);

    // Days 1-2: a road tile at each of two spots while r is held.
    game.car.heading = 0;
    game.roadKeyHeld = 1;
    moveCarTo(0, -50);
    runDays(1);
    moveCarTo(0, -52);
    runDays(1);
    game.roadKeyHeld = 0;
    EXPECT_EQ(game.roadCount, 2);

    // Day 3: a tree at the second tile, then y erases both there.
    plantTree();
    game.eraseKeyHeld = 1;
    runDays(1);
    game.eraseKeyHeld = 0;
    ASSERT_EQ(roads.size(), 1u);
    EXPECT_EQ(roads[0].z, -50);
    EXPECT_EQ(game.roadCount, 1);
    EXPECT_EQ(game.treeCount, 0);
    EXPECT_EQ(game.money, 85000000 - 20000 - 2000);

    // Park away from the city and watch it go up.
    moveCarTo(100, 100);
    struct Checkpoint {
        int dayEnded;
        Heights expected;
    };
    const Checkpoint checkpoints[] = {
        {4, {2, 2, 2, 0}},
        {5, {2, 2, 2, 1}},   // completed on the fifth daily step
        {9, {2, 2, 2, 1}},
        {10, {4, 4, 2, 1}},  // the factory has no factory near: it stays at 2
        {15, {6, 4, 2, 1}},  // the shop has no shop near: it stops at 4
        {20, {8, 4, 2, 1}},
        {29, {8, 4, 2, 1}},
    };
    int dayEnded = 3;
    for (const Checkpoint& c : checkpoints) {
        runDays(c.dayEnded - dayEnded);
        dayEnded = c.dayEnded;
        for (const Building& r : residences) {
            EXPECT_EQ(r.height, c.expected.residence) << "day " << dayEnded;
            EXPECT_EQ(r.built, c.expected.built) << "day " << dayEnded;
        }
        EXPECT_EQ(commerces[0].height, c.expected.commerce) << "day " << dayEnded;
        EXPECT_EQ(industries[0].height, c.expected.industry) << "day " << dayEnded;
        EXPECT_EQ(industries[0].built, c.expected.built) << "day " << dayEnded;
    }

    // First month end: shop 20,000 and factory 10,000; one job of each kind
    // for two homes gives full service: 5000 people per top residence.
    runDays(1);
    EXPECT_EQ(game.day, 1);
    EXPECT_EQ(game.month, 2);
    EXPECT_EQ(game.money, 84978000 + 30000);
    EXPECT_EQ(game.population, 10000);
    EXPECT_EQ(game.jobRatioSum, 1);

    // Month 2: the car drives onto the factory and demolishes it.
    moveCarTo(40, 0);
    runTicks(1);
    EXPECT_TRUE(industries.empty());
    EXPECT_EQ(game.industryCount, 0);
    EXPECT_EQ(playCount("ArquivosJogo\\destruir.wav"), 1);
    EXPECT_EQ(residences[0].nearestIndustry, 1000);
    EXPECT_EQ(residences[0].nearestCommerce, 7);  // rebuilt as a whole number
    EXPECT_EQ(commerces[0].nearestResidence, 7);
    moveCarTo(100, 100);
    runTicks(30 * 1000 - 1);

    // Second month end: 10,000 people pay 100,000; without industry the
    // service factor halves and each home houses 3000.
    EXPECT_EQ(game.month, 3);
    EXPECT_EQ(game.money, 85008000 + 100000 + 20000);
    EXPECT_EQ(game.population, 6000);
    EXPECT_EQ(game.jobRatioSum, 0.5);
    EXPECT_EQ(game.industryFactor, 0);
    EXPECT_EQ(game.commerceFactor, 1);

    runDays(30);
    EXPECT_EQ(game.day, 1);
    EXPECT_EQ(game.month, 4);
    EXPECT_EQ(game.year, 2012);
    EXPECT_EQ(game.money, 85128000 + 60000 + 20000);
    EXPECT_EQ(game.population, 6000);
    EXPECT_EQ(residences[0].height, 8);
    EXPECT_EQ(residences[1].height, 8);
    EXPECT_EQ(commerces[0].height, 4);
    EXPECT_EQ(game.residenceCount, 2);
    EXPECT_EQ(game.commerceCount, 1);
    EXPECT_EQ(game.roadCount, 1);
    EXPECT_EQ(game.soundRestoreCountdown, 0);
}

}  // namespace
