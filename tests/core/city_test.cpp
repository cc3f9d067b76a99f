/*
 * Checks road tile corners, removal from the city's lists, and the random periods drawn for a
 * building. The tile and list tests work on local values only. The period tests share the global
 * generator, so each seeds it before drawing and depends on no other test.
 */
#include <gtest/gtest.h>
#include "platform/game_rand.h"
#include "world/city.h"

namespace {

struct CornerCase {
    float heading;
    float expected[4][2];  // offsets from the centre
};

class RoadTileCorners : public ::testing::TestWithParam<CornerCase> {};

// Each corner is an x, z pair. A quarter turn takes an offset (x, z) to (-z, x), so at heading 90
// the first corner stands where the second was at 0; the order of the corners matters, not just
// the set.
TEST_P(RoadTileCorners, FollowTheSquareAroundItsCentre) {
    const CornerCase& c = GetParam();
    RoadTile tile = makeRoadTile(10, -0.9f, 20, c.heading);
    EXPECT_EQ(tile.x, 10);
    EXPECT_EQ(tile.y, -0.9f);
    EXPECT_EQ(tile.z, 20);
    EXPECT_EQ(tile.heading, c.heading);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(tile.corners[i][0], 10 + c.expected[i][0], 1e-5) << "corner " << i + 1;
        EXPECT_NEAR(tile.corners[i][1], 20 + c.expected[i][1], 1e-5) << "corner " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Headings, RoadTileCorners,
    ::testing::Values(
        CornerCase{0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}},
        CornerCase{90, {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}},
        CornerCase{180, {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}}));

TEST(Collections, RemoveKeepsOrderAndEmptiesCleanly) {
    std::vector<Tree> t = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    removeAt(t, 1);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].x, 1);
    EXPECT_EQ(t[1].x, 3);
    std::vector<Tree> one = {{7, 0, 0}};
    removeAt(one, 0);
    EXPECT_TRUE(one.empty());
    one.push_back({8, 0, 0});
    EXPECT_EQ(one.front().x, 8);
}

// A building's periods take exactly two draws of the generator, the build
// days first; a replay that loads or zones a building stays in step only so.
TEST(BuildingPeriods, TakeTwoDrawsBuildDaysFirst) {
    for (unsigned seed : {0u, 1u, 7u, 1234567u, 4294967295u}) {
        seedGameRand(seed);
        const int first = gameRand();
        const int second = gameRand();
        const int third = gameRand();
        // Seeding again rewinds the generator, so the periods come from the same draws as first
        // and second. Draws of 47 and 47 would give 12 build days and 22 grow days.
        seedGameRand(seed);
        const BuildingPeriods periods = drawBuildingPeriods();
        EXPECT_EQ(periods.buildDays, 5 + first % 10) << "seed " << seed;
        EXPECT_EQ(periods.growDays, 5 + second % 30) << "seed " << seed;
        // Getting the third value next proves that exactly two draws were used.
        EXPECT_EQ(gameRand(), third) << "seed " << seed;
    }
}

TEST(BuildingPeriods, StayWithinTheirRanges) {
    seedGameRand(99);
    for (int i = 0; i < 2000; ++i) {
        const BuildingPeriods periods = drawBuildingPeriods();
        ASSERT_GE(periods.buildDays, 5);
        ASSERT_LE(periods.buildDays, 14);
        ASSERT_GE(periods.growDays, 5);
        ASSERT_LE(periods.growDays, 34);
    }
}

}  // namespace
