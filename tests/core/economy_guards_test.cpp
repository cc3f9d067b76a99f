// The month end as the rest of the city sees it: only completed buildings
// earn and house people, and the job ratio it leaves decides, at exactly
// 1.2 jobs per home, whether a commerce may pass height 2.
#include "sim/economy.h"
#include "sim/growth.h"
#include "sim_fixture.h"

namespace {

using simtest::addCommerce;
using simtest::addIndustry;
using simtest::addResidence;
using simtest::building;

class EconomyGuards : public simtest::SimFixture {};

// `built` other than 1 (under construction, or any stray value) earns and
// houses nothing, though it still counts in the ratios.
TEST_F(EconomyGuards, OnlyCompletedBuildingsEarnAndHouse) {
    struct Case {
        BuildingKind kind;
        int built;
        double money, population;
    } const cases[] = {
        {BuildingKind::commerce, 1, 20000, 0},  {BuildingKind::commerce, 0, 0, 0},
        {BuildingKind::commerce, 2, 0, 0},      {BuildingKind::industry, 1, 50000, 0},
        {BuildingKind::industry, 0, 0, 0},      {BuildingKind::industry, -1, 0, 0},
        {BuildingKind::residence, 1, 0, 250},   {BuildingKind::residence, 0, 0, 0},
        {BuildingKind::residence, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(int(c.kind)) + ", built " + std::to_string(c.built));
        resetGame();
        game.money = 0;
        const Building b = building(0, 0, c.built, 4);
        if (c.kind == BuildingKind::residence) addResidence(b);
        if (c.kind == BuildingKind::industry) addIndustry(b);
        if (c.kind == BuildingKind::commerce) addCommerce(b);
        monthlyEconomy();
        EXPECT_EQ(game.money, c.money);
        EXPECT_EQ(game.population, c.population);
    }
}

// A commerce at height 4 with a residence and a commerce near, on a step
// that would grow it: the ratio the month end leaves holds it at 2 from
// exactly 1.2 jobs per home, and lets it grow below.
TEST_F(EconomyGuards, JobRatioOfTheMonthEndHoldsCommerceFromOnePointTwo) {
    struct Case {
        int residences, industries, commerces;
        double ratio;
        float heightAfter;
    } const cases[] = {
        {5, 3, 3, 1.2, 2},
        {10, 6, 6, 1.2, 2},
        {5, 3, 2, 1.0, 6},
        {20, 12, 11, 1.15, 6},
        {4, 3, 2, 1.25, 2},
    };
    simtest::clockSecond = simtest::secondDrawing(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.industries) + " industries and " + std::to_string(c.commerces) +
                     " commerces for " + std::to_string(c.residences) + " residences");
        resetGame();
        for (int i = 0; i < c.residences; ++i) addResidence(building(0, 0, 0));
        for (int i = 0; i < c.industries; ++i) addIndustry(building(0, 0, 0));
        for (int i = 0; i < c.commerces; ++i) addCommerce(building(0, 0, 0));
        monthlyEconomy();
        EXPECT_DOUBLE_EQ(game.jobRatioSum, c.ratio);
        Building shop = building(50, 50, 1, 4);
        shop.nearestResidence = 5;
        shop.nearestCommerce = 5;
        shop.growDays = 1;
        growCommerce(shop);
        EXPECT_EQ(shop.height, c.heightAfter);
    }
}

}  // namespace
