// The game played with real key events under X: the server's own auto-repeat
// reaches the game as release-press pairs, and a hold must still be one side
// step, one snap and a game that keeps up with the player.
#include <gtest/gtest.h>

#include <cstdint>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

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

// Ending without saving leaves an autosave; the next start mentions it, and
// --continue brings the city back while the save file stays as it was.
TEST_F(RealKeys, UnsavedChangesSurviveTheEndThroughTheAutosave) {
    start();
    const std::string before = readFile(game.dir.file("Jogo_Salvo.pxo"));
    tapKey(game, "q");
    // The residence is placed once the game prints the car's place; a
    // signal before that would end a game with nothing to keep.
    ASSERT_TRUE(waitForConsole(game, "\n\n0.000000    0.000000", 60000)) << game.printed;
    stopGame(game);  // SIGTERM
    EXPECT_NE(game.printed.find("unsaved changes written to Jogo_Salvo.autosave.pxo"), std::string::npos)
        << game.printed;
    EXPECT_EQ(readFile(game.dir.file("Jogo_Salvo.pxo")), before);

    std::string why;
    PlayedGame next;
    next.folder = game.dir.path.string();
    ASSERT_TRUE(startUntouched(next, {}, why)) << why;  // no s: the save stays the one the autosave grew from
    EXPECT_TRUE(waitForConsole(next, "newer than the save", 60000)) << next.printed;
    stopGame(next, SIGKILL);  // gone without a word, leaving the autosave alone

    PlayedGame continued;
    continued.folder = game.dir.path.string();
    ASSERT_TRUE(startGame(continued, {"--continue"}, false, why)) << why;
    ASSERT_TRUE(saveAndRead(continued, saved, took));
    EXPECT_EQ(saved.residences, 1);
    EXPECT_EQ(saved.money, 97000000.0);
}

// `timeout`, a session's end and a kill of the process group deliver the end
// signal twice in a moment: the second is the same request, and the city still
// goes to the autosave before the game exits 0. SIGHUP (the terminal closed)
// ends the game the same way. A city of 300,000 buildings
// stacked at the car takes about half a second to end, so the second signal
// comes after the first was handled and before the autosave is written.
TEST(EndSignals, TheSameSignalTwiceInAMomentStillKeepsTheCity) {
    std::string save = "0\n0\n0\n0\n100000000\n0\n300000\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n3\n2012\n";
    save.reserve(save.size() + 300000 * 24);
    for (int i = 0; i < 300000; ++i) save += "0\n0\n0\n2\n1\n1000\n1000\n1000\n";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        PlayedGame game;
        std::ofstream(game.dir.file("Jogo_Salvo.pxo")) << save;
        std::string why;
        ASSERT_TRUE(startGame(game, {}, false, why)) << why;
        tapKey(game, "q");  // the player plays (refused: the spot is taken), so the end keeps the city
        ASSERT_TRUE(waitForConsole(game, "\n\n0.000000    0.000000", 60000)) << game.printed;
        // Its refusal tones hold the game for a second; then ticks change the city.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        kill(game.pid, signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        kill(game.pid, signal);
        EXPECT_EQ(waitForExit(game, 60000), 0) << game.printed;
        EXPECT_NE(game.printed.find("unsaved changes written to Jogo_Salvo.autosave.pxo"), std::string::npos)
            << game.printed;
        EXPECT_FALSE(std::filesystem::exists(game.dir.file("Jogo_Salvo.autosave.pxo.tmp")));
        stopGame(game);
    }
}

// A game ended untouched has nothing to keep: no autosave and no line about
// one. A damaged save loads as less than the file holds, so the state
// differs from the file, yet the player changed nothing. The save is of
// March, whose first frame leaves the ground's colour as it is.
TEST(UntouchedGame, FromADamagedSaveEndsWithoutAnAutosave) {
    // Counters for one residence that the file does not hold.
    const std::string damaged = "0\n0\n0\n0\n100000000\n0\n1\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n3\n2012\n";
    PlayedGame game;
    writeFile(game.dir.file("Jogo_Salvo.pxo"), damaged);
    std::string why;
    ASSERT_TRUE(startUntouched(game, {}, why)) << why;
    // The close is heard by the game's loop, so the game ends through its
    // own end, however late it gets there.
    closeWindow(game);
    EXPECT_EQ(waitForExit(game, 60000), 0) << game.printed;
    stopGame(game);
    EXPECT_EQ(game.printed.find("unsaved changes"), std::string::npos) << game.printed;
    EXPECT_FALSE(std::filesystem::exists(game.dir.file("Jogo_Salvo.autosave.pxo")));
    EXPECT_EQ(readFile(game.dir.file("Jogo_Salvo.pxo")), damaged);
}

TEST_F(RealKeys, F12WritesAScreenshotAndNamesIt) {
    start();
    tapKey(game, "F12");
    ASSERT_TRUE(waitForConsole(game, ".png\n", 5000)) << game.printed;
    // The line names the picture with its folder: the name is the last part.
    const std::size_t name = game.printed.rfind("vilarota-", game.printed.find(".png\n"));
    ASSERT_NE(name, std::string::npos) << game.printed;
    const std::string png = readFile(game.dir.file(game.printed.substr(name, game.printed.find(".png", name) + 4 - name)));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto bigEndian = [&](std::size_t at) {
        return (std::uint8_t(png[at]) << 24) | (std::uint8_t(png[at + 1]) << 16) | (std::uint8_t(png[at + 2]) << 8) |
               std::uint8_t(png[at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 800u);
    EXPECT_EQ(bigEndian(20), 600u);
}

TEST_F(RealKeys, F11FillsTheScreenAndGivesTheWindowBack) {
    start();
    int width, height;
    // The size once it is the one expected, or after ten seconds the size
    // it is: a loaded machine may resize late.
    auto sizeAfterF11 = [&](const std::string& expected) {
        tapKey(game, "F11");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string size;
        do {
            windowSize(game, width, height);
            size = std::to_string(width) + "x" + std::to_string(height);
            if (size == expected) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return size;
    };
    const int screenWidth = DisplayWidth(game.display, DefaultScreen(game.display));
    const int screenHeight = DisplayHeight(game.display, DefaultScreen(game.display));
    const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight);
    EXPECT_EQ(sizeAfterF11(screen), screen);
    EXPECT_EQ(sizeAfterF11("800x600"), "800x600");
}

}  // namespace
