/*
 * Places residences, industries and commerces at the car's position and checks what a press
 * changes. An accepted placement charges money, appends a building, raises its counter, plays the
 * construction cue and updates the nearest distances on both sides. A refusal for a taken spot or
 * a position out of bounds sounds tones, while a lack of money is silent; either way the city
 * stays as it was. Build and growth days come from a generator that each placement reseeds from
 * the calendar second.
 */
#include <cmath>
#include <limits>
#include "sim/zoning.h"
#include "sim_fixture.h"

namespace {

using simtest::addCommerce;
using simtest::addIndustry;
using simtest::addResidence;
using simtest::building;
using simtest::playCount;
using simtest::toneCount;

const char* const constructionCue = "ArquivosJogo\\construir.wav";

class ZoningPlace : public simtest::SimFixture {};

// Bundles what differs between the kinds, so that one test body serves all three. The counter is a
// pointer to a member and has to be applied to game to be read.
struct KindOps {
    const char* name;
    void (*place)();
    std::vector<Building>* collection;
    int GameState::*counter;
};
const KindOps residenceOps{"residence", placeResidence, &residences, &GameState::residenceCount};
const KindOps industryOps{"industry", placeIndustry, &industries, &GameState::industryCount};
const KindOps commerceOps{"commerce", placeCommerce, &commerces, &GameState::commerceCount};

// ---- money ----------------------------------------------------------------

struct MoneyCase {
    const KindOps* kind;
    double money;
    bool placed;
    double moneyAfter;
};

class ZoningMoney : public simtest::SimFixture, public ::testing::WithParamInterface<MoneyCase> {};

// Unlike roads and trees, an accepted building drops the fraction of the money: 3000000.75 minus
// 3000000 leaves 0, not 0.75. A refusal leaves the amount untouched, fraction included.
TEST_P(ZoningMoney, ChargesTheWholePartOrRefusesSilently) {
    const MoneyCase& c = GetParam();
    game.money = c.money;
    c.kind->place();
    EXPECT_EQ(game.money, c.moneyAfter);
    EXPECT_EQ(c.kind->collection->size(), c.placed ? 1u : 0u);
    EXPECT_EQ(game.*(c.kind->counter), c.placed ? 1 : 0);
    EXPECT_EQ(playCount(constructionCue), c.placed ? 1 : 0);
    EXPECT_EQ(game.soundRestoreCountdown, c.placed ? 1 : 0);
    EXPECT_EQ(toneCount(), 0);  // lack of money never beeps
}

// The costs are 3000000, 5000000 and 4000000. Money just below the cost is not rounded up, so
// 2999999.5 is refused. At 1e300 the cost is far below the precision of a double, so the expected
// amount equals the starting one; the row checks that such a value survives the whole-number cut.
INSTANTIATE_TEST_SUITE_P(Costs, ZoningMoney, ::testing::Values(
    MoneyCase{&residenceOps, 3000000, true, 0},
    MoneyCase{&residenceOps, 2999999.5, false, 2999999.5},
    MoneyCase{&residenceOps, 3000000.75, true, 0},
    MoneyCase{&residenceOps, 5e9, true, 4997000000.0},
    MoneyCase{&residenceOps, 1e300, true, 1e300 - 3000000},
    MoneyCase{&residenceOps, -0.5, false, -0.5},
    MoneyCase{&industryOps, 5000000, true, 0},
    MoneyCase{&industryOps, 4999999.99, false, 4999999.99},
    MoneyCase{&commerceOps, 4000000.5, true, 0},
    MoneyCase{&commerceOps, 3999999, false, 3999999}));

// ---- refusals: spot and bounds --------------------------------------------

// A spot stacked with buildings (a save can hold any number there) refuses
// with a few tones, not one 250 ms tone per building: the game stays awake.
TEST_F(ZoningPlace, AStackedSpotRefusesWithAtMostFourTones) {
    // There are 201 reasons to refuse here, 200 buildings on the spot and x out of bounds, yet the
    // count of tones stops at 4.
    for (int i = 0; i < 200; ++i) addResidence(building(250, 0, 0));
    game.car.x = 250;  // outside as well: still four
    placeResidence();
    EXPECT_EQ(toneCount(), 4);
    EXPECT_EQ(residences.size(), 200u);
}


// The tones add up per reason: one for each building on the spot and one for each axis beyond 200.
// A taken spot at x 300 therefore gives 2.
struct RefusalCase {
    const char* name;
    float carX, carZ;
    bool residenceOnSpot, industryOnSpot;
    int tones;
    bool placed;
};

class ZoningRefusal : public simtest::SimFixture,
                      public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ZoningRefusal, OneToneForEveryReason) {
    const RefusalCase& c = GetParam();
    game.car.x = c.carX;
    game.car.z = c.carZ;
    // The witness is added first and so stays residences[0]. It is about 56.6 from (10, 10), less
    // than 77, so a refused commerce there that still updated its neighbours would lower the field
    // and be noticed.
    Building witness = building(50, 50);
    witness.nearestCommerce = 77;
    addResidence(witness);
    if (c.residenceOnSpot) addResidence(building(c.carX, c.carZ, 0));
    if (c.industryOnSpot) addIndustry(building(c.carX, c.carZ));
    const double moneyBefore = game.money;
    // Taken after the witness and any building on the spot were added, so the later comparison
    // covers the placement alone.
    const std::size_t residencesBefore = residences.size();

    placeCommerce();

    EXPECT_EQ(toneCount(), c.tones);
    EXPECT_EQ(commerces.size(), c.placed ? 1u : 0u);
    if (!c.placed) {
        EXPECT_EQ(game.money, moneyBefore);
        EXPECT_EQ(residences.size(), residencesBefore);
        EXPECT_EQ(residences[0].nearestCommerce, 77);  // no bookkeeping on refusal
        EXPECT_EQ(playCount(constructionCue), 0);
        EXPECT_EQ(game.soundRestoreCountdown, 0);
    }
}

const float inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Reasons, ZoningRefusal, ::testing::Values(
    RefusalCase{"free spot", 10, 10, false, false, 0, true},
    RefusalCase{"two buildings on spot", 10, 10, true, true, 2, false},
    RefusalCase{"one building on spot", 10, 10, false, true, 1, false},
    RefusalCase{"x beyond", 200.5f, 0, false, false, 1, false},
    RefusalCase{"z beyond", 0, -200.5f, false, false, 1, false},
    RefusalCase{"both beyond", -250, 250, false, false, 2, false},
    RefusalCase{"spot taken and x beyond", 300, 0, false, true, 2, false},
    RefusalCase{"huge coordinates", 1e30f, -1e30f, false, false, 2, false},
    RefusalCase{"infinite x", inf, 0, false, false, 1, false},
    RefusalCase{"x at plus 200", 200, 0, false, false, 0, true},
    RefusalCase{"x at minus 200", -200, 0, false, false, 0, true},
    RefusalCase{"z at plus 200", 0, 200, false, false, 0, true},
    RefusalCase{"corner at minus 200", -200, -200, false, false, 0, true}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique. Rows must therefore still differ after the replacement: "+200" and "-200" would
        // both turn into "_200".
        std::string s = info.param.name;
        // The cast is needed because isalnum is undefined for negative values other than EOF, and
        // a plain char may be negative.
        for (char& ch : s) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return s;
    });

// ---- position -------------------------------------------------------------

struct AlignCase {
    int alignMode;
    float carX, carZ;
    float expectX, expectZ;
};

class ZoningPosition : public simtest::SimFixture,
                       public ::testing::WithParamInterface<AlignCase> {};

// Cutting toward zero moves negative positions up: -2.2 becomes -2, where rounding down would give
// -3. With align mode off the position is stored as it is.
TEST_P(ZoningPosition, AlignModeTruncatesTowardZero) {
    const AlignCase& c = GetParam();
    game.alignMode = static_cast<byte>(c.alignMode);
    game.car.x = c.carX;
    game.car.z = c.carZ;
    placeIndustry();
    ASSERT_EQ(industries.size(), 1u);
    EXPECT_EQ(industries[0].x, c.expectX);
    EXPECT_EQ(industries[0].z, c.expectZ);
    // A cut of (-1, 0) stores a plain zero, as a whole-number cut would.
    EXPECT_FALSE(std::signbit(industries[0].x));
    // The starting state of a new building: height 2, under construction, and no days counted yet.
    EXPECT_EQ(industries[0].y, 0);
    EXPECT_EQ(industries[0].height, 2);
    EXPECT_EQ(industries[0].built, 0);
    EXPECT_EQ(industries[0].dayCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ZoningPosition, ::testing::Values(
    AlignCase{1, -0.5f, 0.5f, 0, 0},
    AlignCase{1, 3.7f, -2.2f, 3, -2},
    AlignCase{1, 199.9f, -199.9f, 199, -199},
    AlignCase{0, 3.7f, -2.2f, 3.7f, -2.2f}));

TEST_F(ZoningPlace, AlignedSecondPressOnSameWholeSpotBeepsOnce) {
    game.alignMode = 1;
    game.car.x = 5.2f;
    game.car.z = 7.9f;
    placeResidence();
    game.car.x = 5.8f;  // moved, but still the same whole unit
    placeResidence();
    EXPECT_EQ(residences.size(), 1u);
    EXPECT_EQ(toneCount(), 1);
    EXPECT_EQ(game.money, 100000000.0 - 3000000);
}

// With align mode off a spot counts as taken only at the same position, so homes 0.1 apart are
// both accepted without a tone.
TEST_F(ZoningPlace, FreeModeAllowsOverlappingFootprints) {
    game.car.x = 5.2f;
    placeResidence();
    game.car.x = 5.3f;
    placeResidence();
    EXPECT_EQ(residences.size(), 2u);
    EXPECT_EQ(game.residenceCount, 2);
    EXPECT_EQ(toneCount(), 0);
    // Placement keeps the single-precision distance, not a whole number.
    const float gap = 5.3f - 5.2f;
    // The second placement sets its own distance and also lowers that of the older home, so both
    // hold the same gap.
    EXPECT_EQ(residences[0].nearestResidence, gap);
    EXPECT_EQ(residences[1].nearestResidence, gap);
}

// ---- nearest distances ------------------------------------------------------

TEST_F(ZoningPlace, FirstBuildingSeesNoNeighbours) {
    // A new building must not measure itself: its own kind also stays at 1000, the value for no
    // neighbour, rather than 0.
    placeCommerce();
    ASSERT_EQ(commerces.size(), 1u);
    EXPECT_EQ(commerces[0].nearestResidence, 1000);
    EXPECT_EQ(commerces[0].nearestIndustry, 1000);
    EXPECT_EQ(commerces[0].nearestCommerce, 1000);
}

TEST_F(ZoningPlace, ResidenceTwelveUnitsFromOnlyCommerce) {
    Building c = building(0, 0);
    // The preset of 30 is larger than the coming distance of 12, so the placement has to lower it.
    c.nearestResidence = 30;
    addCommerce(c);
    game.car.x = 12;
    placeResidence();
    EXPECT_EQ(commerces[0].nearestResidence, 12);
    ASSERT_EQ(residences.size(), 1u);
    EXPECT_EQ(residences[0].nearestCommerce, 12);
    EXPECT_EQ(residences[0].nearestResidence, 1000);
    EXPECT_EQ(residences[0].nearestIndustry, 1000);
}

struct NearestCase {
    const char* what;
    float before;  // the neighbour's field before the placement
    float after;
};

class ZoningNearest : public simtest::SimFixture,
                      public ::testing::WithParamInterface<NearestCase> {};

// An industry 5 units away (3-4-5) lowers only fields that are larger.
TEST_P(ZoningNearest, NeighbourFieldIsARunningMinimum) {
    // The industry is placed at the origin, 5 from the residence at (3, 4). Its own field always
    // takes that 5, while the residence's field changes only if it was larger, as with 5.5; a 2
    // stays.
    const NearestCase& c = GetParam();
    Building r = building(3, 4, 0);  // under construction still counts
    r.nearestIndustry = c.before;
    addResidence(r);
    placeIndustry();
    EXPECT_EQ(residences[0].nearestIndustry, c.after) << c.what;
    EXPECT_EQ(residences[0].nearestResidence, 1000);
    EXPECT_EQ(residences[0].nearestCommerce, 1000);
    EXPECT_EQ(industries[0].nearestResidence, 5);
}

INSTANTIATE_TEST_SUITE_P(Fields, ZoningNearest, ::testing::Values(
    NearestCase{"none yet", 1000, 5},
    NearestCase{"farther", 5.5f, 5},
    NearestCase{"equal stays", 5, 5},
    NearestCase{"nearer stays", 2, 2}));

// The nearest commerce is added between two farther ones, so taking the first or the last found
// would give 30 or 9 instead of 7. The nearest residence is at (-6, 8), which is 10 away.
TEST_F(ZoningPlace, NewBuildingTakesSmallestPerKind) {
    addCommerce(building(0, 30));
    addCommerce(building(0, -7));
    addCommerce(building(0, 9));
    addIndustry(building(40, 0));
    addResidence(building(-6, 8));
    addResidence(building(100, 0));
    placeResidence();
    const Building& r = residences.back();
    EXPECT_EQ(r.nearestCommerce, 7);
    EXPECT_EQ(r.nearestIndustry, 40);
    EXPECT_EQ(r.nearestResidence, 10);
    EXPECT_EQ(residences[1].nearestResidence, 100);
}

// ---- draws and console -------------------------------------------------------

class ZoningDraws : public simtest::SimFixture,
                    public ::testing::WithParamInterface<std::time_t> {};

TEST_P(ZoningDraws, SameSecondGivesSameDays) {
    simtest::clockSecond = GetParam();
    const simtest::Draws expected = simtest::drawsAt(GetParam());
    seedGameRand(12345);  // whatever came before, the placement reseeds
    // The three spots differ, so no press is refused. Without a reseed on each placement, the seed
    // of 12345 and the extra draws in between would give the homes different days.
    for (float x : {0.0f, 10.0f, 20.0f}) {
        game.car.x = x;
        placeResidence();
        gameRand();  // another draw between presses changes nothing either
    }
    ASSERT_EQ(residences.size(), 3u);
    for (const Building& b : residences) {
        EXPECT_EQ(b.buildDays, expected.buildDays);
        EXPECT_EQ(b.growDays, expected.growDays);
        // The ranges are checked on their own as well, because the expected draws come from the
        // fixture and could be out of range together with the game's.
        EXPECT_GE(b.buildDays, 5);
        EXPECT_LE(b.buildDays, 14);
        EXPECT_GE(b.growDays, 5);
        EXPECT_LE(b.growDays, 34);
    }
}

INSTANTIATE_TEST_SUITE_P(Seconds, ZoningDraws,
    ::testing::Values(std::time_t{1700000000}, std::time_t{1700000001}, std::time_t{0}));

// The raw car position is printed before any decision: align mode does not cut 1.5 to 1, and the
// refused press at 250 still appears. Each print starts with two newlines and ends without one, so
// the exact string also shows that the other kinds add nothing.
TEST_F(ZoningPlace, ResidencePrintsCarPositionOnEveryAttempt) {
    game.alignMode = 1;
    game.car.x = 1.5f;
    game.car.z = -2.25f;
    ::testing::internal::CaptureStdout();
    placeResidence();
    game.car.x = 250;  // refused, still printed
    placeResidence();
    placeIndustry();  // the other kinds print nothing
    placeCommerce();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\n\n1.500000    -2.250000\n\n250.000000    -2.250000");
}

}  // namespace
