// What a new player is told and shown, played with real keys: the help stops
// the calendar, the start hint comes and goes, the warning of a site under
// the car is said once, and i reads the nearest residence's growth rule.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "keys/played_game.h"

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A new city on the first of March, when the ground keeps its colour.
const char* const marchSave = "0\n0\n0\n0\n100000000\n0\n0\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n3\n2012\n";

// The message line's text colour, (1, 1, 0.6), in the rows at the bottom of
// the window where the line stands; nothing else the game draws there has it.
int messagePixels(const WindowPixels& p) {
    int n = 0;
    for (int y = p.height - 80; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* c = &p.rgb[3 * (static_cast<std::size_t>(y) * p.width + x)];
            n += c[0] == 255 && c[1] == 255 && c[2] == 153;
        }
    }
    return n;
}

// Bright red, the colour of a site's wire frame while the car stands on it.
int warningRedPixels(const WindowPixels& p) {
    int n = 0;
    for (std::size_t i = 0; i + 2 < p.rgb.size(); i += 3) n += p.rgb[i] >= 230 && p.rgb[i + 1] <= 90 && p.rgb[i + 2] <= 60;
    return n;
}

template <typename Done>
bool grabUntil(PlayedGame& game, int ms, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (done(grabWindow(game))) return true;
        sleepMs(100);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

class Teaching : public ::testing::Test {
protected:
    PlayedGame game;
    std::chrono::steady_clock::time_point started;

    void start() {
        std::ofstream(game.dir.file("Jogo_Salvo.pxo")) << marchSave;
        std::string why;
        ASSERT_TRUE(startGame(game, {}, false, why)) << why;
        started = std::chrono::steady_clock::now();
    }
    void sleepUntilSinceStart(int ms) { std::this_thread::sleep_until(started + std::chrono::milliseconds(ms)); }
    void TearDown() override { stopGame(game); }
};

TEST_F(Teaching, TheHelpStopsTheCalendar) {
    start();
    SavedHeader first, second;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(game, first, took));
    tapKey(game, "F1");
    sleepMs(4000);
    tapKey(game, "F1");
    ASSERT_TRUE(saveAndRead(game, second, took));
    EXPECT_EQ(second.month, first.month);
    EXPECT_LE(second.day - first.day, 1) << "the date moved while the help was open";
    EXPECT_GE(second.day, first.day);
}

// The hint is on screen at the start and gone 12 s later. A residence
// placed under the car is then drawn in the warning colour and the warning
// is said; with the help open (the game stands still, the frames go on) it
// goes after its five seconds and is not said again.
TEST_F(Teaching, TheStartHintGoesAndTheSiteWarningIsSaidOnce) {
    start();
    tapKey(game, "k");  // a still sky: no airplane to mistake for red
    EXPECT_TRUE(grabUntil(game, 3000, [](const WindowPixels& p) { return messagePixels(p) > 30; })) << "no start hint";
    sleepUntilSinceStart(12000);
    EXPECT_EQ(messagePixels(grabWindow(game)), 0) << "the hint stayed past 12 s";

    const int redBefore = warningRedPixels(grabWindow(game));
    tapKey(game, "q");
    int redAfter = 0;
    EXPECT_TRUE(grabUntil(game, 3000, [&](const WindowPixels& p) {
        redAfter = warningRedPixels(p);
        return messagePixels(p) > 30;
    })) << "no warning line";
    tapKey(game, "F1");
    EXPECT_GT(redAfter, redBefore + 30) << "the site is not drawn in the warning colour";
    sleepMs(6000);
    EXPECT_EQ(messagePixels(grabWindow(game)), 0) << "the warning line stayed";
    EXPECT_FALSE(grabUntil(game, 3000, [](const WindowPixels& p) { return messagePixels(p) > 0; }))
        << "the warning was said again for the same site";
}

// In the person view the car stands still and demolishes nothing: a
// residence is placed, then a commerce one unit to its left; i by the
// residence reads the commerce condition unmet, then met once it is built.
TEST_F(Teaching, IReadsTheNearestResidencesCommerceCondition) {
    start();
    tapKey(game, "3");
    tapKey(game, "q");
    tapKey(game, "i");
    EXPECT_TRUE(waitForConsole(game, "Vilarota: comercio a menos de 20: nao", 5000)) << game.printed;
    EXPECT_NE(game.printed.find("Vilarota: Casa\n"), std::string::npos) << game.printed;
    tapKey(game, "i");
    tapKey(game, "z");
    tapKey(game, "w");
    tapKey(game, "x");
    sleepMs(16000);  // a building is finished within 14 days of a second each
    game.printed.clear();
    tapKey(game, "i");
    EXPECT_TRUE(waitForConsole(game, "Vilarota: comercio a menos de 20: sim", 5000)) << game.printed;
    EXPECT_NE(game.printed.find("Vilarota: Casa\n"), std::string::npos) << game.printed;
}

}  // namespace
