/*
 * Runs single growth steps and whole daily passes on hand-built residences, industries and
 * commerces, and checks the heights that result. The tests choose the calendar second, because it
 * seeds the draw that decides whether a due step grows, holds or declines. Days are counted in
 * dayCount until buildDays or growDays is reached, and the count then restarts at 0. The last test
 * installs its own clock to change the second in the middle of a pass.
 */
#include "sim/growth.h"
#include "sim_fixture.h"

namespace {

using simtest::building;

class Growth : public simtest::SimFixture {};

enum class Kind { residence, industry, commerce };

void growOnce(Kind kind, Building& b) {
    switch (kind) {
        case Kind::residence: growResidence(b); break;
        case Kind::industry: growIndustry(b); break;
        case Kind::commerce: growCommerce(b); break;
    }
}

// One due step for one building. The distances go into the building itself, while jobRatioSum is
// written to game, where the rule for industries and commerces reads it.
struct GrowCase {
    const char* what;
    Kind kind;
    float height;
    float nearestResidence, nearestIndustry, nearestCommerce;
    double jobRatioSum;
    int r;  // the step's draw
    float expectHeight;
};

class GrowthStep : public Growth, public ::testing::WithParamInterface<GrowCase> {};

// The building is completed and its growth step falls due today.
TEST_P(GrowthStep, MovesTowardTheTarget) {
    const GrowCase& c = GetParam();
    simtest::clockSecond = simtest::secondDrawing(c.r);
    game.jobRatioSum = c.jobRatioSum;
    Building b = building(0, 0, 1, c.height);
    b.nearestResidence = c.nearestResidence;
    b.nearestIndustry = c.nearestIndustry;
    b.nearestCommerce = c.nearestCommerce;
    // Day 6 of 7 is already counted, so the one call below is the seventh day: the step runs at
    // once and dayCount returns to 0.
    b.growDays = 7;
    b.dayCount = 6;
    growOnce(c.kind, b);
    EXPECT_EQ(b.height, c.expectHeight) << c.what;
    EXPECT_EQ(b.dayCount, 0);
    EXPECT_EQ(b.built, 1);
}

const float far = 1000;

// T caps the height, and a step has two stages. A height above T is first cut to T in one go,
// however far that is. Then the draw acts: 40 or more adds 2 where there is room, 4 to 39 holds,
// and under 4 takes off 2 but never goes below 2. The row with commerce lost and r 3 shows both
// stages: 8 is cut to 4, then declines to 2.
INSTANTIATE_TEST_SUITE_P(Targets, GrowthStep, ::testing::Values(
    // residences: T = 8 near everything, 6 with no residence, 4 with no commerce, 2 near industry
    GrowCase{"lone residence grows to 4", Kind::residence, 2, far, far, far, 0, 50, 4},
    GrowCase{"lone residence stops at 4", Kind::residence, 4, far, far, far, 0, 50, 4},
    GrowCase{"industry at 20.0 is near: T 2", Kind::residence, 4, 5, 20.0f, 5, 0, 50, 2},
    GrowCase{"industry at 20.5 is far: grows", Kind::residence, 4, 5, 20.5f, 5, 0, 50, 6},
    GrowCase{"no residence near: T 6", Kind::residence, 6, 25, far, 5, 0, 50, 6},
    GrowCase{"residence at 20.0 is near: T 8", Kind::residence, 6, 20.0f, far, 5, 0, 50, 8},
    GrowCase{"residence at 20.5 is far: T 6", Kind::residence, 6, 20.5f, far, 5, 0, 50, 6},
    GrowCase{"r 40 grows", Kind::residence, 4, 5, far, 5, 0, 40, 6},
    GrowCase{"r 39 holds", Kind::residence, 4, 5, far, 5, 0, 39, 4},
    GrowCase{"r 3 at height 2: nothing", Kind::residence, 2, 5, far, 5, 0, 3, 2},
    GrowCase{"r 3 at height 6 below T 8 declines", Kind::residence, 6, 5, far, 5, 0, 3, 4},
    GrowCase{"r 4 at height 6 below T 8 holds", Kind::residence, 6, 5, far, 5, 0, 4, 6},
    GrowCase{"top residence stays at 8", Kind::residence, 8, 5, far, 5, 0, 99, 8},
    GrowCase{"commerce lost: 8 drops to 4", Kind::residence, 8, 5, far, 25, 0, 50, 4},
    GrowCase{"commerce lost, r 3: 8 drops to 2", Kind::residence, 8, 5, far, 25, 0, 3, 2},
    // industries: T 4 near another industry with a ratio under 1.5
    GrowCase{"industry ratio 1.5: T 2", Kind::industry, 4, far, 10, far, 1.5, 50, 2},
    GrowCase{"industry ratio 1.49: T 4", Kind::industry, 2, far, 10, far, 1.49, 50, 4},
    GrowCase{"industry tops out at 4", Kind::industry, 4, far, 10, far, 0, 99, 4},
    GrowCase{"lone industry: T 2", Kind::industry, 2, far, far, far, 0, 99, 2},
    // commerces: start at 8, but growth stops at 6
    GrowCase{"commerce at 6 with T 8 stays", Kind::commerce, 6, 5, far, 5, 0, 50, 6},
    GrowCase{"commerce grows 4 to 6", Kind::commerce, 4, 5, far, 5, 1.19, 50, 6},
    GrowCase{"commerce ratio 1.2: T 2", Kind::commerce, 4, 5, far, 5, 1.2, 50, 2},
    GrowCase{"commerce ratio 1.8: T 2", Kind::commerce, 6, 5, far, 5, 1.8, 50, 2},
    GrowCase{"commerce without commerce near: T 4", Kind::commerce, 6, 5, far, 25, 0, 50, 4},
    GrowCase{"commerce without residence near: T 2", Kind::commerce, 2, 25, far, 5, 0, 99, 2}));

TEST_F(Growth, NotYetDueOnlyCountsTheDay) {
    simtest::clockSecond = simtest::secondDrawing(99);
    Building b = building(0, 0, 1, 2);
    b.growDays = 7;
    b.dayCount = 5;
    b.nearestCommerce = b.nearestResidence = 5;
    growResidence(b);
    EXPECT_EQ(b.dayCount, 6);
    EXPECT_EQ(b.height, 2);
}

// Both waits are 5 days, so a fifth day that completed the building and went straight on to the
// growth check would raise it to 4. The draw of 99 makes sure that a height of 2 is not just an
// unlucky draw.
TEST_F(Growth, ConstructionCompletesOnItsLastDayWithoutGrowing) {
    simtest::clockSecond = simtest::secondDrawing(99);
    Building b = building(0, 0, 0, 2);
    b.buildDays = 5;
    b.growDays = 5;
    b.nearestCommerce = b.nearestResidence = 5;
    for (int day = 1; day <= 4; ++day) {
        growResidence(b);
        EXPECT_EQ(b.built, 0) << "day " << day;
        EXPECT_EQ(b.dayCount, day);
    }
    growResidence(b);
    EXPECT_EQ(b.built, 1);
    EXPECT_EQ(b.dayCount, 0);
    EXPECT_EQ(b.height, 2);
    for (int day = 1; day <= 4; ++day) growResidence(b);
    EXPECT_EQ(b.height, 2);
    growResidence(b);  // growDays later: the first growth step
    EXPECT_EQ(b.height, 4);
}

// Every building reseeds with the same second, so all draw the same r; each
// kind follows its own rule.
TEST_F(Growth, DailyGrowthVisitsEveryKindWithItsRule) {
    simtest::clockSecond = simtest::secondDrawing(50);
    for (auto* kind : {&residences, &industries, &commerces}) {
        Building b = building(0, 0, 1, 4);
        b.nearestResidence = b.nearestIndustry = b.nearestCommerce = 5;
        b.growDays = 1;
        // Pushing straight into the collection leaves the counters in game alone, so the pass has
        // to find these buildings through the vectors.
        kind->push_back(b);
        kind->push_back(b);
    }
    residences[1].nearestIndustry = far;  // T 8 instead of 2
    dailyGrowth();
    EXPECT_EQ(residences[0].height, 2);
    EXPECT_EQ(residences[1].height, 6);
    for (const Building& b : industries) EXPECT_EQ(b.height, 4);
    for (const Building& b : commerces) EXPECT_EQ(b.height, 6);
}

}  // namespace

namespace {

// A clock whose second moves on after a given number of readings.
int readingsLeft = 0;
std::time_t firstSecond = 0, laterSecond = 0;
// The postfix decrement compares the old value: from 3, the first three readings see 3, 2 and 1
// and return firstSecond, and the fourth sees 0 and returns laterSecond, as do those after it.
std::time_t clockThatTicksOver() { return readingsLeft-- > 0 ? firstSecond : laterSecond; }

// The expected heights rely on one clock reading per building and on residences going before
// commerces. Residences 0 to 2 use up the three early readings and hold at 2; residence 3 and the
// commerce get the draw of 50 and grow.
TEST_F(Growth, APassDrawsPerSecondAndLeavesTheGeneratorAsReseedingEveryBuildingWould) {
    firstSecond = simtest::secondDrawing(10);   // no growth
    laterSecond = simtest::secondDrawing(50);   // growth
    readingsLeft = 3;
    setCalendarSource(clockThatTicksOver);
    for (int i = 0; i < 4; ++i) {
        Building b = building(static_cast<float>(i * 100), 0, 1, 2);
        b.growDays = 1;
        simtest::addResidence(b);
    }
    Building c = building(50, 50, 1, 2);
    c.growDays = 1;
    c.nearestResidence = 10;
    simtest::addCommerce(c);
    dailyGrowth();
    const float expected[] = {2, 2, 2, 4};  // a lone residence may reach 4
    for (int i = 0; i < 4; ++i) EXPECT_EQ(residences[i].height, expected[i]) << i;
    EXPECT_EQ(commerces[0].height, 4) << "later buildings use the new second's draw";
    // Compares the draw that follows the pass with the second draw after a fresh seed of
    // laterSecond. They agree when the pass left the generator exactly one draw past that seed.
    int next = gameRand();
    seedGameRand(static_cast<unsigned>(laterSecond));
    gameRand();
    EXPECT_EQ(next, gameRand()) << "the generator is left as one seed and one draw leave it";
}

}  // namespace
