// Which background sound plays: music, engine or silence, chosen by the car's
// forward speed and the music switch, and its return after a cue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "shell/game_loop.h"
#include "shell/sound_cues.h"
#include "world/game_state.h"

namespace {

const char* const music = "ArquivosJogo\\mus.wav";
const char* const engine = "ArquivosJogo\\car.wav";

// What was heard, written compactly: "music", "engine", "stop" or "cue".
std::vector<std::string> heard() {
    std::vector<std::string> out;
    for (const AudioEvent& e : recordedAudio()) {
        if (e.kind == AudioEvent::stop) {
            out.push_back("stop");
        } else if (e.kind == AudioEvent::play && e.path == music && e.loop) {
            out.push_back("music");
        } else if (e.kind == AudioEvent::play && e.path == engine && e.loop) {
            out.push_back("engine");
        } else {
            // Everything else counts as a cue, including the music or engine file played without
            // the loop flag, so a background sound that failed to loop shows up as a mismatch.
            out.push_back("cue");
        }
    }
    return out;
}

class SoundCuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setAudioBackend(recordingAudioBackend());
        // Emptied last, so that heard() starts without events left by an earlier test.
        recordedAudio().clear();
    }
    void TearDown() override { setAudioBackend(nullptr); }
};

// A row gives the state before switchEngineSound(), the sounds it makes and the loop flags it
// leaves. An empty expected list means no audio event at all.
struct SwitchCase {
    const char* name;
    float forwardSpeed;
    int musicOn, engineLoopOn, musicLoopOn;
    std::vector<std::string> expected;
    int engineAfter, musicAfter;
};

class SwitchEngineSoundTest : public SoundCuesTest,
                              public ::testing::WithParamInterface<SwitchCase> {};

// The flags remember which loop was last chosen, and a sound is due only when the speed picks the
// other one. At 0.05 with the flags at 0 and 1 the engine starts and they become 1 and 0; with 1
// and 0 nothing is played.
TEST_P(SwitchEngineSoundTest, ChangesOnlyWhenTheSpeedCrossesTheThreshold) {
    const SwitchCase& c = GetParam();
    game.car.forwardSpeed = c.forwardSpeed;
    game.musicOn = c.musicOn;
    game.engineLoopOn = c.engineLoopOn;
    game.musicLoopOn = c.musicLoopOn;
    switchEngineSound();
    EXPECT_EQ(heard(), c.expected) << c.name;
    EXPECT_EQ(game.engineLoopOn, c.engineAfter) << c.name;
    EXPECT_EQ(game.musicLoopOn, c.musicAfter) << c.name;
}

// With the music switched off, slowing down still sets the music flag to 1: it records that the
// slow side was chosen, not that music is audible, and keeps the stop from being sent again.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchEngineSoundTest,
    ::testing::Values(
        SwitchCase{"fast: engine starts", 0.05f, 1, 0, 1, {"engine"}, 1, 0},
        SwitchCase{"fast: engine already on", 0.05f, 1, 1, 0, {}, 1, 0},
        SwitchCase{"slow: music starts", 0.03f, 1, 1, 0, {"music"}, 0, 1},
        SwitchCase{"slow, music off: silence", 0.03f, 0, 1, 0, {"stop"}, 0, 1},
        SwitchCase{"slow: music already on", 0.03f, 1, 0, 1, {}, 0, 1},
        // 0.04 as a float is just below 0.04, so it still counts as slow.
        SwitchCase{"0.04 float is slow", 0.04f, 1, 1, 0, {"music"}, 0, 1},
        SwitchCase{"just above the threshold is fast", 0.04001f, 1, 0, 1, {"engine"}, 1, 0},
        SwitchCase{"just below the threshold is slow", 0.03999f, 1, 1, 0, {"music"}, 0, 1}));

struct RestoreCase {
    const char* name;
    float forwardSpeed;
    int musicOn;
    std::vector<std::string> expected;
};

class RestoreBackgroundTest : public SoundCuesTest,
                              public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreBackgroundTest, PlaysWhatTheSpeedAndSwitchChooseAndKeepsTheFlags) {
    const RestoreCase& c = GetParam();
    game.car.forwardSpeed = c.forwardSpeed;
    game.musicOn = c.musicOn;
    // Both flags are already 1, so a restore that relied on them would find nothing to start. It
    // has to go by the speed and the music switch alone.
    game.engineLoopOn = 1;
    game.musicLoopOn = 1;
    restoreBackgroundSound();
    EXPECT_EQ(heard(), c.expected) << c.name;
    EXPECT_EQ(game.engineLoopOn, 1);
    EXPECT_EQ(game.musicLoopOn, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreBackgroundTest,
                         ::testing::Values(RestoreCase{"fast", 0.05f, 1, {"engine"}},
                                           RestoreCase{"fast, music off", 0.05f, 0, {"engine"}},
                                           RestoreCase{"slow", 0.01f, 1, {"music"}},
                                           RestoreCase{"slow, music off", 0.01f, 0, {"stop"}}));

struct ToggleCase {
    const char* name;
    float forwardSpeed;
    int musicOn;
    std::vector<std::string> expected;
    int musicAfter;
};

class ToggleMusicTest : public SoundCuesTest,
                        public ::testing::WithParamInterface<ToggleCase> {};

// While fast, toggling flips the setting without an audio event; it takes effect when the car next
// slows.
TEST_P(ToggleMusicTest, HeardAtOnceOnlyWhileSlow) {
    const ToggleCase& c = GetParam();
    game.car.forwardSpeed = c.forwardSpeed;
    game.musicOn = c.musicOn;
    toggleMusic();
    EXPECT_EQ(heard(), c.expected) << c.name;
    EXPECT_EQ(game.musicOn, c.musicAfter) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ToggleMusicTest,
                         ::testing::Values(ToggleCase{"slow, off", 0.01f, 1, {"stop"}, 0},
                                           ToggleCase{"slow, on", 0.01f, 0, {"music"}, 1},
                                           ToggleCase{"fast, off", 0.05f, 1, {}, 0},
                                           ToggleCase{"fast, on", 0.05f, 0, {}, 1}));

// Drives in view 1 through the game's own tick, day boundaries included.
class SoundStoryTest : public SoundCuesTest {
protected:
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tick();
    }
    // Ticks until the next day boundary has passed.
    void toDayBoundary() {
        // Ticks before it tests, so a call made exactly on a boundary runs through to the next one
        // instead of returning at once.
        do {
            tick();
        } while (game.tickInDay != 0);
    }
    void cue() {
        playSound("ArquivosJogo\\construir.wav", false);
        // A countdown of 1 is advanced at the first day boundary and leads to the restore at the
        // second.
        game.soundRestoreCountdown = 1;
    }
    std::vector<std::string> take() {
        // Reading also empties the recording, so each expectation covers only what was heard since
        // the previous take().
        std::vector<std::string> out = heard();
        recordedAudio().clear();
        return out;
    }
    using Sounds = std::vector<std::string>;
};

TEST_F(SoundStoryTest, DrivingSwitchesTheBackgroundOnceEachWay) {
    tick();
    EXPECT_EQ(take(), Sounds{"music"}) << "the first drive step restarts the music";
    ticks(500);
    EXPECT_EQ(take(), Sounds{});

    game.upHeld = 1;
    int ticksToEngine = 0;
    // The cap ends the loop if no sound ever comes; the check for the engine then fails on an
    // empty list.
    while (recordedAudio().empty() && ticksToEngine < 10000) {
        tick();
        ++ticksToEngine;
    }
    EXPECT_EQ(take(), Sounds{"engine"});
    EXPECT_GT(game.car.forwardSpeed, 0.04);
    EXPECT_NEAR(ticksToEngine, 3000, 5);
    ticks(2000);
    EXPECT_EQ(take(), Sounds{}) << "the engine loop does not restart";

    toggleMusic();
    EXPECT_EQ(take(), Sounds{}) << "m while fast changes nothing audible";
    EXPECT_EQ(game.musicOn, 0);

    game.upHeld = 0;
    game.brakeHeld = 1;
    ticks(1000);
    // The switch toggled while fast is honoured only now: the slow side gives a stop where it
    // would have given music.
    EXPECT_EQ(take(), Sounds{"stop"}) << "slowing down with the music off";
    ticks(3000);
    EXPECT_EQ(take(), Sounds{}) << "and it stays silent";
}

TEST_F(SoundStoryTest, BackgroundReturnsAtTheSecondDayBoundaryAfterACue) {
    ticks(10);
    // Discards the music started by the first tick, leaving the cue as the first event.
    take();
    cue();
    EXPECT_EQ(take(), Sounds{"cue"});
    toDayBoundary();
    EXPECT_EQ(take(), Sounds{}) << "first boundary only advances the countdown";
    toDayBoundary();
    EXPECT_EQ(take(), Sounds{"music"});
    EXPECT_EQ(game.soundRestoreCountdown, 0);
    toDayBoundary();
    EXPECT_EQ(take(), Sounds{});
}

TEST_F(SoundStoryTest, CueWhileFastBringsBackTheEngineIfStillFast) {
    game.upHeld = 1;
    // Beyond the roughly 3000 ticks needed to reach engine speed, so the engine loop is on before
    // the cue.
    ticks(4000);
    take();
    cue();
    toDayBoundary();
    toDayBoundary();
    // Held in a variable because the comma inside the braces would split the macro's arguments.
    const Sounds expected = {"cue", "engine"};
    EXPECT_EQ(take(), expected);
}

TEST_F(SoundStoryTest, CueWhileFastThenSlowingBringsBackTheMusic) {
    // Just above the threshold, so one tick starts the engine and a short coast is enough to fall
    // back.
    game.car.forwardSpeed = 0.045f;
    tick();
    ASSERT_EQ(take(), Sounds{"engine"});
    cue();
    // Coasting drops below the threshold within the first day: the switch
    // itself restarts the music, and the restore plays it again.
    toDayBoundary();
    toDayBoundary();
    const Sounds expected = {"cue", "music", "music"};
    EXPECT_EQ(take(), expected);
}

}  // namespace
