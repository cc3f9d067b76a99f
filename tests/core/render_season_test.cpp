// The seasonal colour steps of the grass and the grid.
#include <gtest/gtest.h>

#include "render/season.h"
#include "world/game_state.h"

namespace {

// The colours, the date and the last day stepped are all in the global game, so it is reset on
// both sides of each test.
class RenderSeasonTest : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
    void TearDown() override { resetGame(); }

    // Sets red, green and blue of the ground, then of the lines. The ground's fourth component
    // keeps its reset value.
    static void setColors(float r, float g, float b, float lr, float lg, float lb) {
        game.groundColor[0] = r, game.groundColor[1] = g, game.groundColor[2] = b;
        game.lineColor[0] = lr, game.lineColor[1] = lg, game.lineColor[2] = lb;
    }
};

TEST_F(RenderSeasonTest, AugustStepsTheStartGreensDownAsDoubles) {
    // A stored 0.4f is above the double 0.4 and a stored 0.3f above 0.3.
    game.month = 8;
    game.day = 3;
    // One step takes 0.025 off the ground's green and 0.02 off the lines'. It happens only because
    // the stored floats lie just above the double limits.
    seasonStep();
    EXPECT_FLOAT_EQ(game.groundColor[1], 0.375f);
    EXPECT_FLOAT_EQ(game.lineColor[1], 0.28f);
    EXPECT_EQ(game.groundColor[0], 0.0f) << "red at 0 is not lowered";
    EXPECT_EQ(game.lastSeasonDay, 3.0f);
}

TEST_F(RenderSeasonTest, OctoberGreenFallsOnlyOnceRedHasReachedNineTenths) {
    game.month = 10;
    setColors(0, 0.4f, 0, 0, 0.3f, 0);
    int greenSteps = 0;
    for (int day = 1; day <= 30; ++day) {
        game.day = day;
        float greenBefore = game.groundColor[1];
        seasonStep();
        if (game.groundColor[1] < greenBefore) {
            ++greenSteps;
            // Red is read after the step, so green must start falling on the very day red reaches
            // the limit. The comparison is in double because 0.9f is slightly below 0.9.
            EXPECT_GE(static_cast<double>(game.groundColor[0]), 0.9) << "day " << day;
        } else if (game.groundColor[1] > 0.2) {
            EXPECT_LT(static_cast<double>(game.groundColor[0]), 0.9) << "day " << day;
        }
    }
    // Without this the loop would also pass if green never moved.
    EXPECT_GT(greenSteps, 0);
    EXPECT_LE(static_cast<double>(game.groundColor[1]), 0.2 + 1e-6);
}

TEST_F(RenderSeasonTest, OneStepPerDayAndNoneInQuietMonths) {
    struct Case {
        int month;
        bool steps;
    } cases[] = {{1, true}, {2, true},  {3, false}, {4, false}, {5, false},  {6, true},
                 {7, false}, {8, true}, {9, false}, {10, true}, {11, true}, {12, false}};
    for (const Case& c : cases) {
        resetGame();
        // Mid-range values leave room in both directions, so a month with a rule always changes
        // something.
        setColors(0.5f, 0.3f, 0.5f, 0.5f, 0.35f, 0.5f);
        game.month = c.month;
        game.day = 7;
        seasonStep();
        float once[3] = {game.groundColor[0], game.groundColor[1], game.groundColor[2]};
        seasonStep();  // the same day again
        EXPECT_EQ(game.groundColor[0], once[0]) << "month " << c.month;
        EXPECT_EQ(game.groundColor[1], once[1]) << "month " << c.month;
        EXPECT_EQ(game.groundColor[2], once[2]) << "month " << c.month;
        bool changed = once[0] != 0.5f || once[1] != 0.3f || once[2] != 0.5f;
        EXPECT_EQ(changed, c.steps) << "month " << c.month;
        // A quiet month must not record the day either: the field stays at its reset value of 0.
        EXPECT_EQ(game.lastSeasonDay, c.steps ? 7.0f : 0.0f) << "month " << c.month;
    }
}

// October leaves the ground's green at 0.3 here because red has only reached 0.55.
TEST_F(RenderSeasonTest, MonthRulesMoveEachComponentByItsStep) {
    struct Case {
        int month;
        float ground[3], line[3];  // after one step from the middle colours below
    } cases[] = {
        {1, {0.55f, 0.3f, 0.5f}, {0.52f, 0.35f, 0.5f}},
        {2, {0.45f, 0.3f, 0.5f}, {0.48f, 0.35f, 0.5f}},
        {6, {0.55f, 0.35f, 0.55f}, {0.52f, 0.38f, 0.52f}},
        {8, {0.45f, 0.3f, 0.45f}, {0.48f, 0.33f, 0.48f}},
        {10, {0.55f, 0.3f, 0.55f}, {0.52f, 0.35f, 0.52f}},
        {11, {0.45f, 0.35f, 0.45f}, {0.48f, 0.36f, 0.48f}},
    };
    for (const Case& c : cases) {
        resetGame();
        setColors(0.5f, 0.3f, 0.5f, 0.5f, 0.35f, 0.5f);
        game.month = c.month;
        game.day = 2;
        seasonStep();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(game.groundColor[k], c.ground[k], 1e-6) << "month " << c.month << " ground " << k;
            EXPECT_NEAR(game.lineColor[k], c.line[k], 1e-6) << "month " << c.month << " line " << k;
        }
        EXPECT_EQ(game.groundColor[3], 1.0f);
    }
}

TEST_F(RenderSeasonTest, TwentyJuneStepsFromZeroOvershootOneWithoutClamping) {
    game.month = 6;
    setColors(0, 0, 0, 0, 0, 0);
    for (int day = 1; day <= 25; ++day) {
        game.day = day;
        seasonStep();
    }
    // Twenty float additions of 0.05 end just above 1, where stepping stops for the last five
    // days. A clamp would give exactly 1 and fail here; one step too many would give about 1.05
    // and fail below.
    EXPECT_GT(game.groundColor[0], 1.0f);
    EXPECT_NEAR(game.groundColor[0], 1.0, 1e-5);
}

}  // namespace
