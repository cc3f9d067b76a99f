/*
 * Plays a seeded random session against the real input handlers and looks at the game state after
 * each tick. The test alternates act(), which presses keys and drags the mouse, with tick(), then
 * reads the global game and the city's lists. The calendar is derived from the same counter as the
 * loop, so a run does not follow the wall clock. At intervals the city is saved, emptied and
 * loaded back in place, and play goes on from the loaded state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/audio.h"
#include "platform/clock.h"
#include "shell/game_loop.h"
#include "shell/keyboard.h"
#include "support/temp_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/save_file.h"

// Ten simulated years of seeded random play through the real keyboard and
// tick, checking the game's invariants after every tick.
namespace {

long long ticksRun = 0;
// Integer division gives one calendar second per 1000 ticks: ticks 0 to 999 read 1700000000, tick
// 1000 reads 1700000001.
std::time_t simulatedCalendar() { return 1700000000 + ticksRun / 1000; }

bool validHeight(float h) { return h == 2 || h == 4 || h == 6 || h == 8; }

::testing::AssertionResult invariantsHold() {
    auto fail = [](const char* what) { return ::testing::AssertionFailure() << what; };
    if (game.residenceCount != static_cast<int>(residences.size())) return fail("residence counter");
    if (game.commerceCount != static_cast<int>(commerces.size())) return fail("commerce counter");
    if (game.industryCount != static_cast<int>(industries.size())) return fail("industry counter");
    if (game.roadCount != static_cast<int>(roads.size())) return fail("road counter");
    if (game.treeCount != static_cast<int>(trees.size())) return fail("tree counter");
    for (const auto* kind : {&residences, &commerces, &industries})
        for (const Building& b : *kind)
            if (!validHeight(b.height)) return fail("building height");
    if (game.day < 1 || game.day > 30 || game.month < 1 || game.month > 12) return fail("date");
    if (game.car.heading < -360 || game.car.heading > 360) return fail("heading");
    // A NaN heading slips through the range test above, because comparisons with NaN are false, so
    // finiteness is checked separately.
    const double numbers[] = {game.car.x, game.car.z, game.car.heading, game.car.forwardSpeed,
                              game.car.reverseSpeed, game.cameraHeading, game.walkerX,
                              game.walkerZ, game.money, game.population};
    for (double v : numbers)
        if (!std::isfinite(v)) return fail("a number that is not finite");
    return ::testing::AssertionSuccess();
}

// One generator feeds every choice, so adding, removing or reordering a draw changes all the play
// after it for the same seed.
class RandomPlayer {
public:
    explicit RandomPlayer(unsigned seed) : rng(seed) {}

    void act() {
        if (chance(300)) changeHeldKeys();
        if (chance(2000)) placeSomething();
        if (chance(5000)) keyDown(pick("1234"), 0, 0);
        if (chance(3000)) oneShot(pick("zxo"));
        if (chance(20000)) keyDown(pick("cfjklnptFKL"), 0, 0);
        if (chance(8000)) mouseDrag(static_cast<int>(rng() % 800), 0);
        // Last, so that its arrow keys override those changeHeldKeys() may have set in this tick.
        steerHome();
    }

private:
    bool chance(unsigned oneIn) { return rng() % oneIn == 0; }
    unsigned char pick(const char* keys) {
        return static_cast<unsigned char>(keys[rng() % std::char_traits<char>::length(keys)]);
    }
    void hold(int arrow, bool down) { down ? specialDown(arrow, 0, 0) : specialUp(arrow, 0, 0); }
    void holdKey(unsigned char key, bool down) { down ? keyDown(key, 0, 0) : keyUp(key, 0, 0); }

    void changeHeldKeys() {
        hold(arrowUp, rng() % 3 != 0);
        hold(arrowDown, rng() % 6 == 0);
        hold(arrowLeft, rng() % 4 == 0);
        hold(arrowRight, rng() % 4 == 0);
        holdKey(' ', rng() % 8 == 0);
        holdKey('r', rng() % 5 == 0);
        holdKey('y', rng() % 7 == 0);
    }
    void placeSomething() {
        // Tested before the key press, so at exactly 400 buildings another one is still tried.
        if (residences.size() + commerces.size() + industries.size() > 400) return;
        keyDown(pick("qweaQ"), 0, 0);
    }
    void oneShot(unsigned char key) {
        keyDown(key, 0, 0);
        keyDown(key, 0, 0);  // auto-repeat
        keyUp(key, 0, 0);
    }
    // Steer back toward the middle of the world when the car strays out,
    // as a player would: turn toward the origin until facing it.
    void steerHome() {
        // The limit is on |x| + |z|: at (100, 70) the sum is 170 and the car is left alone, at
        // (100, 80) it is 180 and steering begins.
        if (game.viewMode == 3 || std::fabs(game.car.x) + std::fabs(game.car.z) < 180) return;
        double toOrigin = std::atan2(-game.car.x, game.car.z) * 180 / 3.141592;  // heading that faces (0, 0)
        // Folds the difference into -180 to 180 so the car turns the short way: facing 170 from a
        // heading of -170 gives 340, folded to -20, a left turn.
        double off = std::remainder(toOrigin - game.car.heading, 360.0);
        hold(arrowRight, off > 5);
        hold(arrowLeft, off < -5);
        hold(arrowUp, true);
    }
    std::mt19937 rng;
};

// Saving, loading into an empty city and saving again gives the same file.
::testing::AssertionResult saveLoadRoundTrip(const TempDir& dir) {
    std::string first = dir.file("first.pxo");
    std::string second = dir.file("second.pxo");
    if (!saveGameTo(first.c_str())) return ::testing::AssertionFailure() << "save failed";
    clearCity();
    loadGameFrom(first.c_str());
    saveGameTo(second.c_str());
    if (readFile(first) != readFile(second)) return ::testing::AssertionFailure() << "reload differs";
    return ::testing::AssertionSuccess();
}

TEST(Soak, TenYearsOfRandomPlayKeepEveryInvariant) {
    resetGame();
    setCalendarSource(simulatedCalendar);
    setAudioBackend(recordingAudioBackend());
    TempDir dir;
    RandomPlayer player(20121);
    game.money = 5e9;  // enough for a city of a few hundred buildings
    const long long tenYears = 10LL * 12 * 30 * 1000;
    for (ticksRun = 0; ticksRun < tenYears; ++ticksRun) {
        player.act();
        tick();
        ASSERT_TRUE(invariantsHold()) << "after tick " << ticksRun;
        // Also true at tick 0; with 3600000 ticks in the run it comes round 15 times, every 250
        // days.
        if (ticksRun % 250000 == 0) {
            ASSERT_TRUE(saveLoadRoundTrip(dir)) << "at tick " << ticksRun;
        }
        // Nothing here reads the recording, so it is emptied before it grows with the whole run.
        if (recordedAudio().size() > 10000) recordedAudio().clear();
    }
    EXPECT_EQ(game.year, 2022);
    EXPECT_GT(residences.size() + commerces.size() + industries.size(), 100u) << "a real city was built";
    EXPECT_GT(roads.size(), 1000u);
    setCalendarSource(nullptr);
    setAudioBackend(nullptr);
    resetGame();
}

}  // namespace
