// The game played with real key events under X: the server's own auto-repeat
// reaches the game as release-press pairs, and a hold must still be one side
// step, one snap and a game that keeps up with the player.
#include <gtest/gtest.h>

#include "keys/played_game.h"

namespace {

class RealKeys : public ::testing::Test {
protected:
    PlayedGame game;
    SavedHeader saved;
    std::chrono::milliseconds took{0};

    void start(const std::vector<std::string>& arguments = {}, bool unsetDisplay = false) {
        std::string why;
        ASSERT_TRUE(startGame(game, arguments, unsetDisplay, why)) << why;
    }
    void save() { ASSERT_TRUE(saveAndRead(game, saved, took)) << "no save; the game printed: " << game.printed; }
    void TearDown() override { stopGame(game); }
};

struct HoldCase {
    const char* name;
    const char* key;
    int holdMs;
    float x, z, heading;
};

class HeldOneShotKeys : public RealKeys, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HeldOneShotKeys, ActOnceForTheWholeHold) {
    const HoldCase& c = GetParam();
    start();
    holdKey(game, c.key, c.holdMs);
    save();
    EXPECT_FLOAT_EQ(saved.x, c.x);
    EXPECT_FLOAT_EQ(saved.z, c.z);
    EXPECT_FLOAT_EQ(saved.heading, c.heading);
    EXPECT_EQ(saved.money, 100000000.0);
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldOneShotKeys, ::testing::Values(
    HoldCase{"Z", "z", 1500, -1, 0, 0},
    HoldCase{"X", "x", 1500, 1, 0, 0},
    HoldCase{"O", "o", 1500, 0, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RealKeys, AHeldPlacementKeyLeavesTheGameAbleToKeepUp) {
    start();
    tapKey(game, "q");
    holdKey(game, "q", 3000);
    save();
    EXPECT_LT(took.count(), 1000) << "the save came " << took.count() << " ms after s";
    EXPECT_EQ(saved.residences, 1);
    EXPECT_EQ(saved.money, 97000000.0);
}

TEST_F(RealKeys, TheReleaseAfterAHoldReArmsTheSideStep) {
    start();
    holdKey(game, "z", 1500);
    tapKey(game, "x");
    holdKey(game, "x", 1000);
    save();
    EXPECT_FLOAT_EQ(saved.x, 1) << "one step left, then two separate presses of x to the right";
}

TEST_F(RealKeys, ThePlacementLineReachesAPipeWhenPrinted) {
    start();
    tapKey(game, "q");
    EXPECT_TRUE(waitForConsole(game, "\n\n0.000000    0.000000", 3000)) << "printed so far: " << game.printed;
}

TEST_F(RealKeys, TheDisplayArgumentIsHonouredWithoutDisplaySet) {
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr);
    start({"-display", display}, true);
    tapKey(game, "w");
    save();
    EXPECT_EQ(saved.commerces, 1);
}

}  // namespace
