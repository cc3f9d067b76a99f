/*
 * Checks the game's timer, its thousand-tick day and the work that hangs on a tick, with time,
 * frames and sound under the test's control. Some tests set the fake clock and call gameTimer,
 * which runs the ticks that are due, draws through one hook and re-arms through the other. The
 * rest call tick directly, so the clock plays no part, and set tickInDay just short of a boundary
 * to reach it quickly. Both ways act on the global game state and building lists, which the
 * fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "shell/game_loop.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

// The hooks are plain functions that capture nothing, so what they read and record lives here and
// has to be cleared in SetUp.
int fakeNow = 0;
int fakeElapsed() { return fakeNow; }
int framesDrawn = 0;
std::vector<int> armedDelays;
void countFrame() { ++framesDrawn; }
void recordArm(int delay) { armedDelays.push_back(delay); }
std::time_t fixedTime() { return 1700000000; }

class GameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        fakeNow = 0;
        framesDrawn = 0;
        armedDelays.clear();
        setElapsedSource(fakeElapsed);
        setCalendarSource(fixedTime);
        setLoopHooks({countFrame, recordArm});
        setAudioBackend(recordingAudioBackend());
        recordedAudio().clear();
        // Set after resetGame, so that the reset cannot undo it.
        game.viewMode = 3;  // the walker: ticks move nothing unless keys are held
    }
    void TearDown() override {
        setElapsedSource(nullptr);
        setCalendarSource(nullptr);
        setAudioBackend(nullptr);
        resetGame();
    }
    static void runTicks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
};

TEST_F(GameLoop, FirstTimerCallRunsOneTickDrawsOnceAndArmsOneMillisecond) {
    fakeNow = 5000;
    gameTimer(0);
    // The first call starts from the clock it finds instead of making up the 5000 ms before it:
    // one tick, ending 1 ms ahead of the clock.
    EXPECT_EQ(game.simClockMs, 5001);
    EXPECT_EQ(game.tickInDay, 1);
    EXPECT_EQ(framesDrawn, 1);
    EXPECT_EQ(armedDelays, std::vector<int>{1});
}

TEST_F(GameLoop, AStallIsMadeUpTickByTickBeforeOneFrame) {
    fakeNow = 100;
    gameTimer(0);
    fakeNow = 101;
    gameTimer(0);
    int ticksBefore = game.tickInDay;
    fakeNow = 102 + 250;
    gameTimer(0);
    // The calls at 100 and 101 leave the simulation at 102. At 352 it runs the ticks for 102 to
    // 352, both included: 251, with a single frame for them all.
    EXPECT_EQ(game.tickInDay - ticksBefore, 251);
    EXPECT_EQ(framesDrawn, 3);
    EXPECT_EQ(armedDelays.back(), 1);
}

struct CalendarCase {
    int day, month, year;
    int dayAfter, monthAfter, yearAfter;
};

// GameLoop is a plain fixture, so the parameter interface is mixed in to reuse its set-up.
class Calendar : public GameLoop, public ::testing::WithParamInterface<CalendarCase> {};

TEST_P(Calendar, TheDayBoundaryAdvancesTheDate) {
    const CalendarCase& c = GetParam();
    game.day = c.day;
    game.month = c.month;
    game.year = c.year;
    game.tickInDay = 998;
    tick();
    EXPECT_EQ(game.day, c.day) << "tick 999 is still the same day";
    tick();
    EXPECT_EQ(game.tickInDay, 0);
    EXPECT_EQ(game.day, c.dayAfter);
    EXPECT_EQ(game.month, c.monthAfter);
    EXPECT_EQ(game.year, c.yearAfter);
}

INSTANTIATE_TEST_SUITE_P(Dates, Calendar, ::testing::Values(
    CalendarCase{5, 3, 2012, 6, 3, 2012},
    CalendarCase{29, 6, 2012, 30, 6, 2012},
    CalendarCase{30, 6, 2012, 1, 7, 2012},
    CalendarCase{30, 12, 2012, 1, 1, 2013},
    CalendarCase{31, 4, 2020, 32, 4, 2020},  // an odd day (a save's is refused at load) runs on
    CalendarCase{30, 12, 2147483647, 1, 12, 2147483647}));  // the last year an int holds keeps its December

TEST_F(GameLoop, MonthEndPaysBeforeTheDaysGrowthCompletesBuildings) {
    // A residence completing on the month's last boundary is not counted yet:
    // the economy runs before the growth step on that tick.
    Building r;
    r.buildDays = 1;
    r.growDays = 30;
    residences.push_back(r);
    game.residenceCount = 1;
    game.day = 30;
    game.tickInDay = 999;
    tick();
    EXPECT_EQ(residences[0].built, 1);
    EXPECT_EQ(game.population, 0);
    // The first boundary moved the date on, so the month's last tick is set up again; now the
    // residence is complete and counts.
    game.day = 30;
    game.tickInDay = 999;
    tick();
    EXPECT_EQ(game.population, 25);
}

TEST_F(GameLoop, RoadStepsRunEveryThirteenTicksIncludingTheDayBoundary) {
    game.roadKeyHeld = 1;
    game.tickInDay = 998;
    std::vector<int> layTicks;
    for (int i = 0; i < 1000; ++i) {
        std::size_t before = roads.size();
        tick();
        if (roads.size() != before) layTicks.push_back(game.tickInDay);
        // Moves 39 units between two steps, and on to a new row past 190, so no step meets a road
        // already laid.
        game.car.x += 3;  // a free spot for every step
        if (game.car.x > 190) game.car.x = -190, game.car.z += 3;
    }
    ASSERT_GE(layTicks.size(), 3u);
    EXPECT_EQ(layTicks[0], 0);
    EXPECT_EQ(layTicks[1], 13);
    EXPECT_EQ(layTicks[2], 26);
    // The 1000 ticks pass 999, then 0 to 998; the multiples of 13 from 0 to 988 are 77.
    EXPECT_EQ(layTicks.size(), 77u);
}

TEST_F(GameLoop, SoundComesBackOnTheSecondDayBoundaryAfterACue) {
    game.soundRestoreCountdown = 1;
    game.tickInDay = 500;
    runTicks(500);
    // The counter goes up: the first boundary takes it from 1 to 2 silently, the second starts the
    // looped music and clears it.
    EXPECT_EQ(game.soundRestoreCountdown, 2);
    EXPECT_TRUE(recordedAudio().empty());
    runTicks(1000);
    EXPECT_EQ(game.soundRestoreCountdown, 0);
    ASSERT_EQ(recordedAudio().size(), 1u);
    EXPECT_EQ(recordedAudio()[0].kind, AudioEvent::play);
    EXPECT_EQ(recordedAudio()[0].path, "ArquivosJogo\\mus.wav");
    EXPECT_TRUE(recordedAudio()[0].loop);
}

TEST_F(GameLoop, SkyAnglesAdvanceAndTheOrbitWraps) {
    runTicks(1000);
    EXPECT_NEAR(game.driftAngle, -0.01f, 1e-6);
    EXPECT_NEAR(game.orbitAngle, 10.0f, 1e-3);
    game.orbitAngle = 359.995f;
    tick();
    // A step of about 0.01 would pass 360, and the angle restarts at exactly 0 without carrying
    // the excess.
    EXPECT_EQ(game.orbitAngle, 0.0f);
}

TEST_F(GameLoop, ThePersonViewNeitherDrivesNorCollidesTheCar) {
    game.upHeld = 1;
    game.leftHeld = 1;
    Building r;
    r.built = 1;
    residences.push_back(r);
    game.residenceCount = 1;
    runTicks(100);
    EXPECT_EQ(game.car.x, 0);
    EXPECT_EQ(game.car.z, 0);
    EXPECT_EQ(game.car.heading, 0);
    EXPECT_EQ(residences.size(), 1u);
    EXPECT_LT(game.walkerZ, 0.2f);
    EXPECT_NE(game.walkerZ, 0.0f) << "the walker moved instead";
}

TEST_F(GameLoop, MainViewDrivesAndDemolishes) {
    game.viewMode = 1;
    Building r;
    r.built = 1;
    r.z = -1;
    residences.push_back(r);
    game.residenceCount = 1;
    game.upHeld = 1;
    tick();
    EXPECT_LT(game.car.z, 0);
    EXPECT_TRUE(residences.empty());
    // The list and its separate count must shrink together.
    EXPECT_EQ(game.residenceCount, 0);
}

TEST_F(GameLoop, ReshapeStoresTheWindowSize) {
    reshapeState(1024, 0);
    EXPECT_EQ(game.windowWidth, 1024);
    EXPECT_EQ(game.windowHeight, 0);
}

}  // namespace
