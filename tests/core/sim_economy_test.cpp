/*
 * Checks the money and population that one call of monthlyEconomy leaves behind. Each test fills
 * the shared collections through the fixture's helpers, which also keep the counters in step, then
 * runs a month and reads the results from game. Income uses the population left by the previous
 * month, and only then is the population recomputed, so some tests run a second month.
 */
#include "sim/economy.h"
#include "sim_fixture.h"

namespace {

using simtest::addCommerce;
using simtest::addIndustry;
using simtest::addResidence;
using simtest::building;

class Economy : public simtest::SimFixture {};

TEST_F(Economy, BalancedCityPaysThenCountsItsPeople) {
    game.money = 1000;
    addResidence(building(0, 0));
    addResidence(building(10, 0));
    addIndustry(building(20, 0));
    addCommerce(building(30, 0));
    monthlyEconomy();
    EXPECT_EQ(game.money, 1000 + 15000);
    // One industry and one commerce over two homes give 0.5 + 0.5.
    EXPECT_EQ(game.jobRatioSum, 1);
    EXPECT_EQ(game.industryFactor, 1);
    EXPECT_EQ(game.commerceFactor, 1);
    EXPECT_EQ(game.serviceFactor, 1);
    EXPECT_EQ(game.population, 100);
    monthlyEconomy();  // last month's 100 people pay 10 each
    EXPECT_EQ(game.money, 1000 + 15000 + 15000 + 1000);
    EXPECT_EQ(game.population, 100);
}

TEST_F(Economy, FewJobsShareTheServiceFactor) {
    game.money = 500;
    addResidence(building(0, 0, 1, 2));
    for (int i = 0; i < 3; ++i) addResidence(building(0, 0, 0));  // counted in ratios only
    addIndustry(building(0, 0, 0));
    monthlyEconomy();
    EXPECT_EQ(game.money, 500);  // an unbuilt industry earns nothing
    EXPECT_EQ(game.jobRatioSum, 0.25);
    EXPECT_EQ(game.industryFactor, 0.5);
    EXPECT_EQ(game.commerceFactor, 0);
    EXPECT_EQ(game.serviceFactor, 0.25);
    // Only the built home houses people: 25 at height 2, raised by the service factor to 25 *
    // 1.25. That factor, 0.25, is the mean of 0.5 and 0.
    EXPECT_EQ(game.population, 31.25);
}

TEST_F(Economy, NoResidencesStillEarns) {
    game.money = 0;
    // Nonzero leftovers, so the zeros below prove that the month overwrites them; the 7 people
    // still pay 70 first.
    game.population = 7;
    game.jobRatioSum = 2;
    game.serviceFactor = 1;
    addCommerce(building(0, 0, 1, 2));
    addIndustry(building(0, 0, 1, 4));
    monthlyEconomy();
    EXPECT_EQ(game.money, 70 + 50000 + 5000);
    EXPECT_EQ(game.population, 0);
    EXPECT_EQ(game.jobRatioSum, 0);
    EXPECT_EQ(game.industryFactor, 0);
    EXPECT_EQ(game.commerceFactor, 0);
    EXPECT_EQ(game.serviceFactor, 0);
}

struct HeightCase {
    float height;
    double commerceEarns, industryEarns;
    double housesAlone, housesServed;  // service factor 0 and 1
};

class EconomyByHeight : public Economy, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(EconomyByHeight, EarningsAndHousing) {
    const HeightCase& c = GetParam();
    game.money = 0;
    addCommerce(building(0, 0, 1, c.height));
    monthlyEconomy();
    EXPECT_EQ(game.money, c.commerceEarns);

    // Empties the city so the next amount comes from the industry alone.
    resetGame();
    game.money = 0;
    addIndustry(building(0, 0, 1, c.height));
    monthlyEconomy();
    EXPECT_EQ(game.money, c.industryEarns);

    resetGame();
    addResidence(building(0, 0, 1, c.height));
    monthlyEconomy();
    EXPECT_EQ(game.population, c.housesAlone);

    // The residence stays from the month before, and its population is replaced, not added to.
    addIndustry(building(0, 0, 0));  // one job of each kind per home: factor 1
    addCommerce(building(0, 0, 0));
    monthlyEconomy();
    EXPECT_EQ(game.population, c.housesServed);
}

// Industry income levels off from height 4 and commerce from 6. Full service doubles housing up to
// height 6 but multiplies it by five at 8.
INSTANTIATE_TEST_SUITE_P(Heights, EconomyByHeight, ::testing::Values(
    HeightCase{2, 5000, 10000, 25, 50},
    HeightCase{4, 20000, 50000, 250, 500},
    HeightCase{6, 40000, 50000, 500, 1000},
    HeightCase{8, 40000, 50000, 1000, 5000}));

}  // namespace
