// The tick as the game runs it: which steps each view's motion runs, the
// small view's speed on the tick it passes its top, and the return of the
// background sound counted down by the day boundaries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/clock.h"
#include "shell/game_loop.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

std::time_t fixedTime() { return 1700000000; }

class TickDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setCalendarSource(fixedTime);
        setAudioBackend(recordingAudioBackend());
        recordedAudio().clear();
    }
    void TearDown() override {
        setCalendarSource(nullptr);
        setAudioBackend(nullptr);
        resetGame();
    }
};

// The drive step is followed by the engine sound's switch in the main and
// top views only; the walker and the small view leave the sound alone.
TEST_F(TickDispatch, EngineSoundSwitchesOnlyInTheMainAndTopViews) {
    for (int view : {1, 2, 3, 4}) {
        resetGame();
        recordedAudio().clear();
        game.viewMode = view;
        tick();
        const bool switches = view == 1 || view == 2;
        EXPECT_EQ(recordedAudio().size(), switches ? 1u : 0u) << "view " << view;
        EXPECT_EQ(game.musicLoopOn, switches ? 1 : 0) << "view " << view;
    }
}

// Up held at heading 10 with the camera at 0, and a completed residence
// just behind the car: inside both the demolition and the bounce square,
// and still inside the demolition square after the bounce's push.
TEST_F(TickDispatch, EachViewRunsItsOwnMotionSteps) {
    struct Case {
        int view;
        bool drives, follows, demolishes, bounces, walks;
    } const cases[] = {
        {1, true, true, true, false, false},
        {2, true, true, true, false, false},
        {3, false, false, false, false, true},
        {4, true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.view));
        resetGame();
        game.viewMode = c.view;
        game.upHeld = 1;
        game.car.heading = 10;
        game.car.reverseSpeed = 0.001f;  // at rest in every view
        game.cameraHeading = 0;
        game.walkerZ = -15;
        Building r;
        r.built = 1;
        r.z = 0.9f;
        residences.push_back(r);
        game.residenceCount = 1;

        tick();

        EXPECT_EQ(game.car.wheelSpin != 0, c.drives) << "drive step";
        EXPECT_EQ(game.cameraHeading == 0.1f, c.follows) << "heading follow";
        EXPECT_EQ(residences.empty(), c.demolishes) << "demolition";
        EXPECT_EQ(game.residenceCount, c.demolishes ? 0 : 1);
        EXPECT_EQ(game.car.heading == static_cast<float>(10.0f - 1.2f), c.bounces) << "bounce turns the car";
        EXPECT_EQ(game.car.forwardSpeed == 0.0015f, c.bounces) << "bounce slows the car";
        EXPECT_EQ(game.walkerZ != -15, c.walks) << "walk step";
    }
}

// With up held the small view adds a step while the speed is below its top
// and sets the speed to the top otherwise: the step that passes the top
// stands for one tick, and the car moves with it.
TEST_F(TickDispatch, SmallViewSpeedPassesItsTopForOneTick) {
    struct Case {
        float start;
        float afterEachTick[3];
    } const cases[] = {
        {0.007995f, {static_cast<float>(0.007995f + 0.00001), 0.008f, 0.008f}},
        {0.05f, {0.008f, 0.008f, 0.008f}},
        {0.008f, {0.008f, 0.008f, 0.008f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start));
        resetGame();
        game.viewMode = 4;
        game.upHeld = 1;
        game.car.forwardSpeed = c.start;
        game.car.reverseSpeed = 0.001f;
        for (int i = 0; i < 3; ++i) {
            const float z = game.car.z;
            tick();
            EXPECT_FLOAT_EQ(game.car.forwardSpeed, c.afterEachTick[i]) << "tick " << i + 1;
            EXPECT_EQ(game.car.z, static_cast<float>(z - game.car.forwardSpeed)) << "moved by it, tick " << i + 1;
        }
    }
}

// At a day boundary a countdown of 1 becomes 2; 2 or more restores the
// background (the engine loop for a fast car, else the music) and returns
// to 0; 0 or below is left alone. The walker's view keeps the drive step's
// own sound switch out of the way.
TEST_F(TickDispatch, SoundRestoreCountdownAtTheDayBoundaries) {
    const std::string music = "ArquivosJogo\\mus.wav", engine = "ArquivosJogo\\car.wav";
    struct Case {
        int countdown;
        float forwardSpeed;
        int afterFirst, afterSecond;
        int restoredAtBoundary;  // 0: never
        std::string restored;
    } const cases[] = {
        {1, 0.01f, 2, 0, 2, music},
        {2, 0.01f, 0, 0, 1, music},
        {7, 0.05f, 0, 0, 1, engine},
        {0, 0.01f, 0, 0, 0, ""},
        {-3, 0.01f, -3, -3, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("countdown " + std::to_string(c.countdown));
        resetGame();
        recordedAudio().clear();
        game.viewMode = 3;
        game.car.forwardSpeed = c.forwardSpeed;
        game.soundRestoreCountdown = c.countdown;
        game.tickInDay = 400;
        const int after[2] = {c.afterFirst, c.afterSecond};
        for (int boundary = 1; boundary <= 2; ++boundary) {
            do {
                tick();
            } while (game.tickInDay != 0);
            EXPECT_EQ(game.soundRestoreCountdown, after[boundary - 1]) << "boundary " << boundary;
            const bool restoredNow = boundary == c.restoredAtBoundary;
            ASSERT_EQ(recordedAudio().size(), restoredNow ? 1u : 0u) << "boundary " << boundary;
            if (restoredNow) {
                EXPECT_EQ(recordedAudio()[0].path, c.restored);
                EXPECT_TRUE(recordedAudio()[0].loop);
            }
            recordedAudio().clear();
        }
    }
}

}  // namespace
