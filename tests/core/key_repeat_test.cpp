// The auto-repeat filter between the window system and the keyboard handlers,
// fed the event orders X11 delivers: a hold is a press, then release-press
// pairs with no tick between, then a last release. Each script is a list of
// events: "z" presses z, "^z" releases it, "<" and "^<" press and release the
// left arrow, "_" stands for the space bar, and "|" is one call of the game
// timer (one tick).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/audio.h"
#include "platform/clock.h"
#include "shell/game_loop.h"
#include "shell/key_repeat.h"
#include "shell/keyboard.h"
#include "world/game_state.h"

namespace {

int fixedElapsed() { return 0; }

unsigned char keyOf(char token) { return token == '_' ? ' ' : static_cast<unsigned char>(token); }

class KeyRepeat : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        resetKeyRepeat();
        setAudioBackend(recordingAudioBackend());
        recordedAudio().clear();
        setElapsedSource(fixedElapsed);
    }
    void TearDown() override {
        setAudioBackend(nullptr);
        setElapsedSource(nullptr);
        resetKeyRepeat();
        resetGame();
    }

    // Plays the script; `watch` is read after every tick and appended.
    template <typename Watch>
    std::string play(const std::string& script, Watch watch) {
        std::istringstream events(script);
        std::string event, seen;
        while (events >> event) {
            if (event == "|") {
                game.simClockMs = 0;  // one tick per timer call
                settleKeyReleases();  // as the window's timer does before the game's
                gameTimer(0);
                seen += watch();
            } else if (event == "<") {
                repeatAwareSpecialDown(arrowLeft, 0, 0);
            } else if (event == "^<") {
                repeatAwareSpecialUp(arrowLeft, 0, 0);
            } else if (event[0] == '^') {
                repeatAwareKeyUp(keyOf(event[1]), 0, 0);
            } else {
                repeatAwareKeyDown(keyOf(event[0]), 0, 0);
            }
        }
        return seen;
    }
    std::string play(const std::string& script) {
        return play(script, [] { return std::string(); });
    }
};

int tonesPlayed() {
    int tones = 0;
    for (const AudioEvent& e : recordedAudio()) tones += e.kind == AudioEvent::tone;
    return tones;
}

struct OneShotCase {
    const char* name;
    const char* script;
    float x;        // car x after the script (side steps are one unit)
    float heading;  // car heading after the script (o snaps by 15)
};

class OneShotKeys : public KeyRepeat, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(OneShotKeys, ActOncePerPhysicalPress) {
    const OneShotCase& c = GetParam();
    play(c.script);
    EXPECT_FLOAT_EQ(game.car.x, c.x);
    EXPECT_FLOAT_EQ(game.car.heading, c.heading);
}

INSTANTIATE_TEST_SUITE_P(Holds, OneShotKeys, ::testing::Values(
    OneShotCase{"HeldZ", "z | | ^z z | ^z z ^z z | | ^z |", -1, 0},
    OneShotCase{"HeldZWithShiftChangingCase", "z | ^Z Z | ^z |", -1, 0},
    OneShotCase{"HeldO", "o | ^o o | ^o o | ^o o ^o o | ^o |", 0, 15},
    OneShotCase{"TwoSeparatePressesOfZ", "z | ^z | z | ^z |", -2, 0},
    OneShotCase{"RepeatsAsPressesAlone", "z | z | z | ^z | o | o o | ^o |", -1, 15},
    OneShotCase{"HeldZThenXThenZ", "z | ^z z | ^z | x | ^x z ^x x | ^x |", -1, 0},
    OneShotCase{"ReleaseOfZThenXBeforeATick", "z | ^z z ^z x | ^x |", 0, 0},
    OneShotCase{"RepeatOfZThenXBeforeATick", "z | ^z z x | ^x ^z |", -1, 0},
    OneShotCase{"TwoSeparatePressesOfO", "o ^o | o | ^o |", 0, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyRepeat, PlacementRepeatsThatPiledUpActOncePerTick) {
    game.car.x = 50;
    play("q |");
    ASSERT_EQ(game.residenceCount, 1);
    EXPECT_EQ(tonesPlayed(), 0);
    // Six repeats queued behind one blocking refusal: one more attempt.
    play("^q q ^q q ^q q ^q q ^q q ^q q |");
    EXPECT_EQ(tonesPlayed(), 1);
    // The game kept up with each of these: one attempt each.
    play("^q q | ^q q | ^q q | ^q |");
    EXPECT_EQ(tonesPlayed(), 4);
    EXPECT_EQ(game.residenceCount, 1);
    // A new press after the release acts at once.
    play("q");
    EXPECT_EQ(tonesPlayed(), 5);
}

TEST_F(KeyRepeat, HeldFlagsStaySetAtEveryTickOfTheHold) {
    auto flags = [] {
        return std::to_string(game.roadKeyHeld) + std::to_string(game.eraseKeyHeld) +
               std::to_string(game.brakeHeld) + std::to_string(game.leftHeld) + " ";
    };
    EXPECT_EQ(play("r | ^r r | ^r r ^r r | ^r |", flags), "1000 1000 1000 0000 ");
    EXPECT_EQ(play("y   | ^y y | ^y |", flags), "0100 0100 0000 ");
    EXPECT_EQ(play("< | ^< < | ^< < | ^< |", flags), "0001 0001 0001 0000 ");
    EXPECT_EQ(play("r y | ^r r ^y y | ^r | ^y |", flags), "1100 1100 0100 0000 ");
    EXPECT_EQ(play("_ | ^_ _ | ^_ |", flags), "0010 0010 0000 ");
}

// With the server sending repeats as presses alone, a release is real: it
// acts at once, and a quick release and press while the game is busy are two
// presses, not a repeat.
TEST_F(KeyRepeat, WithPressOnlyRepeatsEveryReleaseIsReal) {
    setReleasesAreReal(true);
    auto road = [] { return std::to_string(game.roadKeyHeld); };
    EXPECT_EQ(play("z | z | z z | ^z x | ^x |", road), "00000");
    EXPECT_NEAR(game.car.x, 0, 1e-3) << "one step left for the hold, one back right";
    play("x ^x x ^x |");
    EXPECT_NEAR(game.car.x, 2, 1e-3) << "two taps in one batch are two steps";
    EXPECT_EQ(play("r | r r | ^r", road), "11");
    EXPECT_EQ(game.roadKeyHeld, 0) << "the release acted before any tick";
}

TEST_F(KeyRepeat, AReleaseTakesEffectBeforeTheNextTick) {
    game.viewMode = 1;
    play("r | ^r |");
    EXPECT_EQ(game.roadKeyHeld, 0);
    play("z ^z | x");
    EXPECT_FLOAT_EQ(game.car.x, 0) << "z re-armed by its release, so x steps back";
}

}  // namespace
