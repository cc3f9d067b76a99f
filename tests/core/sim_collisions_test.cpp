#include <cmath>
#include "sim/collisions.h"
#include "sim_fixture.h"

namespace {

using simtest::addCommerce;
using simtest::addIndustry;
using simtest::addResidence;
using simtest::building;
using simtest::playCount;

const char* const demolitionCue = "ArquivosJogo\\destruir.wav";

class Collisions : public simtest::SimFixture {};

// ---- demolition -----------------------------------------------------------

struct DemolishCase {
    const char* what;
    float bx, bz;
    int built;
    bool demolished;
};

class Demolition : public Collisions, public ::testing::WithParamInterface<DemolishCase> {};

// The car stands at (10, 0); the residence is placed around it.
TEST_P(Demolition, OpenSquareOfHalfSizeTwoAroundCompletedBuildings) {
    const DemolishCase& c = GetParam();
    game.car.x = 10;
    game.car.z = 0;
    addResidence(building(c.bx, c.bz, c.built));
    demolishStep();
    EXPECT_EQ(residences.size(), c.demolished ? 0u : 1u) << c.what;
    EXPECT_EQ(game.residenceCount, c.demolished ? 0 : 1);
    EXPECT_EQ(playCount(demolitionCue), c.demolished ? 1 : 0);
    EXPECT_EQ(game.soundRestoreCountdown, c.demolished ? 1 : 0);
    // The car itself is untouched.
    EXPECT_EQ(game.car.x, 10);
    EXPECT_EQ(game.car.z, 0);
    EXPECT_EQ(game.car.heading, 0);
    EXPECT_EQ(game.car.forwardSpeed, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Squares, Demolition, ::testing::Values(
    DemolishCase{"just inside the corner", 11.9f, 1.9f, 1, true},
    DemolishCase{"on the strict bound", 12, 0, 1, false},
    DemolishCase{"on the strict bound on z", 10, -2, 1, false},
    DemolishCase{"other side, inside", 8.1f, -1.9f, 1, true},
    DemolishCase{"under construction", 10, 0, 0, false}));

TEST_F(Collisions, OneBuildingOfEachKindGoesPerTick) {
    game.car.x = 0;
    game.car.z = 0;
    addResidence(building(0.5f, 0));
    addResidence(building(-0.5f, 0));
    addCommerce(building(1, 1));
    addIndustry(building(0, 30));  // far: stays
    demolishStep();
    // The later residence and the commerce go; each match sounded the cue.
    ASSERT_EQ(residences.size(), 1u);
    EXPECT_EQ(residences[0].x, 0.5f);
    EXPECT_TRUE(commerces.empty());
    EXPECT_EQ(industries.size(), 1u);
    EXPECT_EQ(game.residenceCount, 1);
    EXPECT_EQ(game.commerceCount, 0);
    EXPECT_EQ(game.industryCount, 1);
    EXPECT_EQ(playCount(demolitionCue), 3);
    EXPECT_EQ(game.soundRestoreCountdown, 1);
    demolishStep();
    EXPECT_TRUE(residences.empty());
    EXPECT_EQ(playCount(demolitionCue), 4);
}

// A stack of finished buildings under the car goes one a step, with a few
// cues, not one per building: each cue replaces the one before anyway.
// The cap is four cues for each kind: a stack of one kind sounds four, a
// stack of all three twelve (each cue replacing the one before).
TEST_F(Collisions, AStackUnderTheCarSoundsAtMostFourCuesPerKindAStep) {
    for (int i = 0; i < 50; ++i) addResidence(building(0, 0, 1));
    demolishStep();
    EXPECT_EQ(residences.size(), 49u);
    EXPECT_EQ(playCount(demolitionCue), 4);

    for (int i = 0; i < 50; ++i) {
        addCommerce(building(0, 0, 1));
        addIndustry(building(0, 0, 1));
    }
    demolishStep();
    EXPECT_EQ(residences.size(), 48u);
    EXPECT_EQ(commerces.size(), 49u);
    EXPECT_EQ(industries.size(), 49u);
    EXPECT_EQ(playCount(demolitionCue), 4 + 12);
}

TEST_F(Collisions, CompletionMakesABuildingDemolishable) {
    addIndustry(building(0, 0, 0));
    demolishStep();
    EXPECT_EQ(industries.size(), 1u);
    industries[0].built = 1;
    demolishStep();
    EXPECT_TRUE(industries.empty());
    EXPECT_EQ(game.industryCount, 0);
}

// ---- rebuild of nearest distances ---------------------------------------

struct Nearest {
    float residence, industry, commerce;
};

void expectNearest(const Building& b, Nearest n, const char* who) {
    EXPECT_EQ(b.nearestResidence, n.residence) << who;
    EXPECT_EQ(b.nearestIndustry, n.industry) << who;
    EXPECT_EQ(b.nearestCommerce, n.commerce) << who;
}

TEST_F(Collisions, RebuildCutsDistancesToWholeNumbers) {
    addResidence(building(0, 0));      // R1
    addResidence(building(0.6f, 0));   // R2, a twin closer than one unit
    addResidence(building(0, 20.7f));  // R3
    addCommerce(building(100, 0));     // the one the car demolishes
    addCommerce(building(0, -25.9f));  // C2
    addIndustry(building(0.5f, 0.5f)); // I1, under one unit from R1 and R2
    for (auto* kind : {&residences, &commerces, &industries})
        for (Building& b : *kind) b.nearestResidence = b.nearestIndustry = b.nearestCommerce = 3;
    game.car.x = 100;
    demolishStep();
    ASSERT_EQ(commerces.size(), 1u);
    EXPECT_EQ(game.commerceCount, 1);
    // Twins of the same kind do not count; R3 is 20.7 away, cut to 20.
    expectNearest(residences[0], {20, 0, 25}, "R1");
    expectNearest(residences[1], {20, 0, 25}, "R2");
    expectNearest(residences[2], {20, 20, 46}, "R3");
    expectNearest(commerces[0], {25, 26, 1000}, "C2");
    expectNearest(industries[0], {0, 1000, 26}, "I1");
}

struct LimitCase {
    int buildingsBefore;  // including the commerce that is demolished
    bool rebuilt;
};

class RebuildLimit : public Collisions, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(RebuildLimit, SkippedFromFiveHundredBuildingsCountedBeforeTheRemoval) {
    const LimitCase& c = GetParam();
    addCommerce(building(0, 0));
    for (int i = 1; i < c.buildingsBefore; ++i) {
        Building r = building(10 + 3.0f * static_cast<float>(i % 30), 10 + 3.0f * static_cast<float>(i / 30), 0);
        r.nearestResidence = r.nearestCommerce = r.nearestIndustry = 7;
        addResidence(r);
    }
    demolishStep();
    EXPECT_TRUE(commerces.empty());
    const Building& r = residences[0];
    if (c.rebuilt) {
        expectNearest(r, {3, 1000, 1000}, "rebuilt");
    } else {
        expectNearest(r, {7, 7, 7}, "kept");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, RebuildLimit, ::testing::Values(
    LimitCase{499, true}, LimitCase{500, false}, LimitCase{501, false}));

// ---- bounce -------------------------------------------------------------

struct BounceCase {
    const char* what;
    float carX, carZ, heading;
    float forward, reverse;
    int built;
    float expectX, expectZ, expectHeading;
    float expectForward, expectReverse;
};

class Bounce : public Collisions, public ::testing::WithParamInterface<BounceCase> {};

// A completed industry stands at (0, 0) unless the case says it is unbuilt.
TEST_P(Bounce, PushesAgainstTheMotionAndSlows) {
    const BounceCase& c = GetParam();
    game.viewMode = 4;
    game.car.x = c.carX;
    game.car.z = c.carZ;
    game.car.heading = c.heading;
    game.car.forwardSpeed = c.forward;
    game.car.reverseSpeed = c.reverse;
    addIndustry(building(0, 0, c.built));
    bounceStep();
    EXPECT_NEAR(game.car.x, c.expectX, 1e-5) << c.what;
    EXPECT_NEAR(game.car.z, c.expectZ, 1e-5) << c.what;
    EXPECT_NEAR(game.car.heading, c.expectHeading, 1e-4) << c.what;
    EXPECT_EQ(game.car.forwardSpeed, c.expectForward) << c.what;
    EXPECT_EQ(game.car.reverseSpeed, c.expectReverse) << c.what;
    EXPECT_EQ(industries.size(), 1u);  // nothing is removed in this view
    EXPECT_TRUE(recordedAudio().empty());
    EXPECT_EQ(game.soundRestoreCountdown, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bounce, ::testing::Values(
    // heading 0 faces -z: the forward bounce throws the car toward +z
    BounceCase{"forward 0.008", 0, 0, 0, 0.008f, 0.001f, 1, 0, 2.3f, -1.2f, 0.0015f, 0.001f},
    BounceCase{"second bounce k 1.65", 0, 0, 0, 0.0015f, 0.001f, 1, 0, 1.65f, -1.2f, 0.0015f, 0.001f},
    BounceCase{"reverse pushes forward", 0, 0, 90, 0.001f, 0.008f, 1, 2.3f, 0, 88.8f, 0.001f, 0.0015f},
    BounceCase{"closed bound on x", 1, 0, 0, 0.008f, 0.001f, 1, 1, 2.3f, -1.2f, 0.0015f, 0.001f},
    BounceCase{"closed bound on z", 0, -1, 0, 0.008f, 0.001f, 1, 0, 1.3f, -1.2f, 0.0015f, 0.001f},
    BounceCase{"just outside", 1.0001f, 0, 0, 0.008f, 0.001f, 1, 1.0001f, 0, 0, 0.008f, 0.001f},
    BounceCase{"slow car is not pushed", 0, 0, 0, 0.0015f * 0.999f, 0.001f, 1, 0, 0, 0, 0.0015f * 0.999f, 0.001f},
    BounceCase{"under construction", 0, 0, 0, 0.008f, 0.001f, 0, 0, 0, 0, 0.008f, 0.001f},
    BounceCase{"heading wraps", 0, 0, -359.5f, 0.008f, 0.001f, 1, -0.0200738f, 2.2999125f, -0.7f, 0.0015f, 0.001f}),
    [](const auto& info) {
        std::string s = info.param.what;
        for (char& ch : s) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

TEST_F(Collisions, BothSpeedsBounceAndTurnTwice) {
    game.car.heading = 0;
    game.car.forwardSpeed = 0.008f;
    game.car.reverseSpeed = 0.004f;
    addResidence(building(0, 0));
    bounceStep();
    // Reverse first (toward -z by 1.9), then forward (toward +z by 2.3).
    EXPECT_NEAR(game.car.z, -1.9f + 2.3f, 1e-5);
    EXPECT_NEAR(game.car.heading, -2.4f, 1e-4);
    EXPECT_EQ(game.car.forwardSpeed, 0.0015f);
    EXPECT_EQ(game.car.reverseSpeed, 0.0015f);
}

// The angle is taken once per step; a later building is tested against the
// car's position after the earlier bounce.
TEST_F(Collisions, LaterBounceUsesTheHeadingTheStepBeganWith) {
    game.car.heading = 90;
    game.car.forwardSpeed = 0.008f;
    game.car.reverseSpeed = 0.001f;
    addResidence(building(0, 0));
    addIndustry(building(-2.5f, 0));  // reached only after the first push
    addCommerce(building(40, 0));
    bounceStep();
    EXPECT_NEAR(game.car.x, -2.3f - 1.65f, 1e-5);
    // Along heading 90 only: had the turned heading (88.8) been used, the
    // second push would have moved z by about 0.035.
    EXPECT_NEAR(game.car.z, 0, 1e-5);
    EXPECT_NEAR(game.car.heading, 87.6f, 1e-4);
}

TEST_F(Collisions, KindsBounceInTheOrderResidencesIndustriesCommerces) {
    game.car.heading = 0;
    game.car.forwardSpeed = 0.008f;
    game.car.reverseSpeed = 0.001f;
    addCommerce(building(0, 2.5f));   // reached after the industry's push only
    addIndustry(building(0, 0));
    bounceStep();
    // Industry first: z 2.3, then the commerce at 2.5 catches it: z 3.95.
    EXPECT_NEAR(game.car.z, 2.3f + 1.65f, 1e-5);
}

}  // namespace
