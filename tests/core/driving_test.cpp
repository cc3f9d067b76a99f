// The car's two speeds, its motion and turning, the trailing camera heading,
// the walker, and the side step and heading snap.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio.h"
#include "vehicle/driving.h"
#include "world/game_state.h"

namespace {

// Each test starts from a reset global game and an emptied audio record. The backend is unhooked
// afterwards, but the game state is left as it was, so suites that don't use this fixture call
// resetGame themselves.
class DrivingTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setAudioBackend(recordingAudioBackend());
        recordedAudio().clear();
    }
    void TearDown() override { setAudioBackend(nullptr); }

    // Keys are held state in game, so a flag set before this call acts on all n steps. The tests
    // turn speed ranges into tick counts this way.
    static void ticks(int n) {
        for (int i = 0; i < n; ++i) driveStep();
    }
};

// Rest is a speed of 0.01, not zero. A speed at that mark adds no motion, so the position must
// still be exactly 0 after 1000 ticks.
TEST_F(DrivingTest, CarAtRestStaysPut) {
    ticks(1000);
    EXPECT_EQ(game.car.x, 0.0f);
    EXPECT_EQ(game.car.z, 0.0f);
    EXPECT_EQ(game.car.forwardSpeed, 0.01f);
    EXPECT_EQ(game.car.reverseSpeed, 0.01f);
    EXPECT_EQ(game.car.wheelSpin, 0.0f);
}

TEST_F(DrivingTest, FirstTickFromRestMovesTheSpeedItJustReached) {
    game.upHeld = 1;
    driveStep();
    // The literal 0.00001 is a double, so the sum is formed in double and then rounded to float.
    // The exact comparison below needs the same rounding as the step in the game.
    const float speed = static_cast<float>(0.01f + 0.00001);
    EXPECT_EQ(game.car.forwardSpeed, speed);
    EXPECT_EQ(game.car.x, 0.0f);
    // The whole of 0.01001 moves the car, with nothing taken off for the reverse speed resting at
    // 0.01.
    EXPECT_EQ(game.car.z, -speed);
    EXPECT_NEAR(game.car.z, -0.01001, 1e-9);
    EXPECT_EQ(game.car.wheelSpin, speed * -6);
}

TEST_F(DrivingTest, ForwardSpeedTopsOutJustAboveTheFloatThreshold) {
    game.upHeld = 1;
    // Going from 0.01 to 0.08 in steps of 0.00001 takes about 7000 ticks, and 7200 leaves room for
    // float rounding.
    ticks(7200);
    const float top = game.car.forwardSpeed;
    EXPECT_NEAR(top, 0.08, 2e-5);
    // The comparison is made in double. The last step lands on or just over 0.08, and the 500
    // further ticks show that the speed then neither grows nor coasts while Up is held.
    EXPECT_GE(top, 0.08);
    ticks(500);
    EXPECT_EQ(game.car.forwardSpeed, top);
}

TEST_F(DrivingTest, ReverseSpeedTopsOutAtHalfTheForwardTop) {
    game.downHeld = 1;
    // From 0.01 to 0.04 is about 3000 steps of 0.00001, so the car has long been at its top when
    // the loop ends.
    ticks(5000);
    EXPECT_NEAR(game.car.reverseSpeed, 0.04, 2e-5);
    EXPECT_GT(game.car.z, 0.0f);  // heading 0 backs toward +z
    EXPECT_GT(game.car.wheelSpin, 0.0f);
}

// Heading to direction: 0 faces -z, 90 faces +x, 180 faces +z, 270 faces -x.
struct HeadingCase {
    // The direction is a unit vector for forward travel. The test scales it by the speed and
    // negates it for reverse.
    float heading;
    float dirX, dirZ;
};

class DrivingHeadingTest : public DrivingTest,
                           public ::testing::WithParamInterface<HeadingCase> {};

// The speed step comes before the motion, so a car set to 0.05 with Up held travels 0.05001 in the
// tick. The tolerance absorbs the small residue that the sine and cosine of a right angle leave in
// floating point.
TEST_P(DrivingHeadingTest, ForwardAndReverseFollowTheHeading) {
    const HeadingCase& c = GetParam();
    game.car.heading = c.heading;
    game.car.forwardSpeed = 0.05f;
    game.upHeld = 1;
    driveStep();
    EXPECT_NEAR(game.car.x, c.dirX * 0.05001, 1e-6);
    EXPECT_NEAR(game.car.z, c.dirZ * 0.05001, 1e-6);

    // The heading is kept for the reverse half. Position goes back to the origin and forward speed
    // to its resting mark, so that the reverse speed, 0.03 + 0.00001, is the sole source of
    // motion.
    game.car.x = game.car.z = 0;
    game.upHeld = 0;
    game.car.forwardSpeed = 0.01f;
    game.car.reverseSpeed = 0.03f;
    game.downHeld = 1;
    driveStep();
    EXPECT_NEAR(game.car.x, -c.dirX * 0.03001, 1e-6);
    EXPECT_NEAR(game.car.z, -c.dirZ * 0.03001, 1e-6);
}

// The -90 case must match 270, because headings may be negative and are not normalised to 0..360.
INSTANTIATE_TEST_SUITE_P(Compass, DrivingHeadingTest,
                         ::testing::Values(HeadingCase{0, 0, -1}, HeadingCase{90, 1, 0},
                                           HeadingCase{180, 0, 1}, HeadingCase{270, -1, 0},
                                           HeadingCase{-90, -1, 0}));

// At these angles the single-precision sinf is one bit away from the C
// library's double-precision sine rounded to float; every step must use the
// latter (sinf would give x 0.0242453255, walker x -0.000484809541 and side
// step z -0.106264077).
struct SineCase {
    // The step is a plain function pointer, so the lambdas in the table can't capture and must
    // work on the global game. The two float pointers refer to fields of that same object and are
    // read after the step has run.
    const char* name;
    void (*step)();
    float expectedX, expectedZ;
    float* x;
    float* z;
};

const SineCase kSineCases[] = {
    {"drive at 29 degrees",
     [] {
         game.car.heading = 29;
         game.car.forwardSpeed = 0.05f;
         game.upHeld = 1;
         driveStep();
     },
     0.0242453273f, -0.0437397324f, &game.car.x, &game.car.z},
    {"walk at 29 degrees",
     [] {
         game.cameraHeading = 29;
         game.walkerX = game.walkerZ = 0;
         game.upHeld = 1;
         walkStep();
     },
     -0.00048480957f, 0.000874619698f, &game.walkerX, &game.walkerZ},
    {"side step at 6.1 degrees",
     [] {
         game.car.heading = 6.1f;
         sideStep(SideStep::left);
     },
     -0.994337916f, -0.10626407f, &game.car.x, &game.car.z},
};

TEST_F(DrivingTest, SinesAreTakenInDoublePrecisionAndRoundedToFloat) {
    for (const SineCase& c : kSineCases) {
        // The cases share one game, so keys and positions left by one would change the next
        // without this reset.
        resetGame();
        c.step();
        // Equality is deliberate here: the two ways of taking the sine differ in the last bit,
        // which a tolerance would hide.
        EXPECT_EQ(*c.x, c.expectedX) << c.name;
        EXPECT_EQ(*c.z, c.expectedZ) << c.name;
    }
}

TEST_F(DrivingTest, CoastingLosesOneStepPerTickUntilTheThreshold) {
    game.car.forwardSpeed = 0.05f;
    driveStep();
    EXPECT_EQ(game.car.forwardSpeed, static_cast<float>(0.05f - 0.00001));
    EXPECT_LT(game.car.z, 0.0f);

    // The count starts at 1 for the tick already made above. From 0.05 down to 0.015 is 0.035, or
    // about 3500 steps of 0.00001, and the limit of 10000 ends the loop if the speed stops
    // falling.
    int moving = 1;
    while (game.car.forwardSpeed > 0.015 && moving < 10000) {
        driveStep();
        ++moving;
    }
    EXPECT_NEAR(moving, 3500, 3);
    const float stoppedAt = game.car.z;
    // The tick after the threshold sets the speed from about 0.015 straight to 0.01. The car must
    // not move in that tick, so the drop to rest has to come before the motion.
    driveStep();
    EXPECT_EQ(game.car.forwardSpeed, 0.01f);
    EXPECT_EQ(game.car.z, stoppedAt);
}

TEST_F(DrivingTest, BrakeSlowsAfterTheMotionOfTheTick) {
    // Both speeds are above rest, so both act on the car at once and the net travel is their
    // difference, 0.02 toward -z.
    game.car.forwardSpeed = 0.05f;
    game.car.reverseSpeed = 0.03f;
    game.brakeHeld = 1;
    driveStep();
    // Coasting 0.00001 and braking 0.00005: 0.00006 per tick.
    EXPECT_NEAR(game.car.forwardSpeed, 0.05 - 0.00006, 1e-8);
    EXPECT_NEAR(game.car.reverseSpeed, 0.03 - 0.00006, 1e-8);
    // The motion used the speeds before the brake.
    EXPECT_NEAR(game.car.z, -(0.04999 - 0.02999), 1e-7);
}

TEST_F(DrivingTest, EqualSpeedsBothHeldCancelOut) {
    // Both speeds gain 0.00001 per tick and reach about 0.031 after 100 ticks. That is below the
    // reverse top of 0.04, so they stay equal throughout; a much longer run would let forward pull
    // ahead.
    game.car.forwardSpeed = game.car.reverseSpeed = 0.03f;
    game.upHeld = game.downHeld = 1;
    ticks(100);
    EXPECT_EQ(game.car.x, 0.0f);
    EXPECT_EQ(game.car.z, 0.0f);
}

// The expected value is the heading after one tick from 100. A turn key moves it by 0.2 in views 1
// and 2 and by 0.02 in view 4, and both keys together cancel.
struct TurnKeysCase {
    int view;
    byte left, right;
    float expected;
};

class DrivingTurnKeysTest : public DrivingTest,
                            public ::testing::WithParamInterface<TurnKeysCase> {};

TEST_P(DrivingTurnKeysTest, TurnsByTheViewsStep) {
    const TurnKeysCase& c = GetParam();
    game.viewMode = c.view;
    game.car.heading = 100;
    game.leftHeld = c.left;
    game.rightHeld = c.right;
    driveStep();
    EXPECT_FLOAT_EQ(game.car.heading, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, DrivingTurnKeysTest,
                         ::testing::Values(TurnKeysCase{1, 1, 0, 99.8f}, TurnKeysCase{1, 0, 1, 100.2f},
                                           TurnKeysCase{1, 1, 1, 100}, TurnKeysCase{2, 0, 1, 100.2f},
                                           TurnKeysCase{4, 1, 0, 99.98f}, TurnKeysCase{4, 0, 1, 100.02f},
                                           TurnKeysCase{4, 1, 1, 100}));

TEST_F(DrivingTest, SmallViewClampsAFastCarToExactlyItsTop) {
    game.viewMode = 4;
    game.car.forwardSpeed = 0.05f;
    game.car.reverseSpeed = 0.003f;
    game.upHeld = 1;
    driveStep();
    EXPECT_EQ(game.car.forwardSpeed, 0.008f);
    // Reverse decays 0.003 -> 0.00299 and also moves the car back.
    const float reverse = static_cast<float>(0.003f - 0.00001);
    EXPECT_EQ(game.car.reverseSpeed, reverse);
    EXPECT_FLOAT_EQ(game.car.z, -0.008f + reverse);
}

// One tick takes both speeds to 0.001 without moving the car, so the resting mark depends on the
// view.
TEST_F(DrivingTest, SmallViewRestsAtATenthOfTheMainRestingSpeed) {
    game.viewMode = 4;
    game.car.forwardSpeed = 0.0014f;
    game.car.reverseSpeed = 0.0012f;
    ticks(1);
    EXPECT_EQ(game.car.forwardSpeed, 0.001f);
    EXPECT_EQ(game.car.reverseSpeed, 0.001f);
    EXPECT_EQ(game.car.z, 0.0f);

    game.downHeld = 1;
    // Reverse needs about 300 steps to go from 0.001 to 0.004. The result is compared exactly
    // because this view ends on its top value itself, whereas the main view may stop slightly
    // above its own.
    ticks(5000);
    EXPECT_EQ(game.car.reverseSpeed, 0.004f);
}

struct SmallBrakeCase {
    float forward, reverse;
    float expectedForward, expectedReverse;
};

class DrivingSmallBrakeTest : public DrivingTest,
                              public ::testing::WithParamInterface<SmallBrakeCase> {};

// Neither Up nor Down is held, so the top-speed clamp plays no part: 0.05 ends at 0.05 - 0.00001 -
// 0.0005 = 0.04949 and is not cut to 0.008.
TEST_P(DrivingSmallBrakeTest, BrakeOnlyBitesAboveItsOwnThreshold) {
    const SmallBrakeCase& c = GetParam();
    game.viewMode = 4;
    game.brakeHeld = 1;
    game.car.forwardSpeed = c.forward;
    game.car.reverseSpeed = c.reverse;
    driveStep();
    EXPECT_NEAR(game.car.forwardSpeed, c.expectedForward, 1e-8);
    EXPECT_NEAR(game.car.reverseSpeed, c.expectedReverse, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, DrivingSmallBrakeTest,
    ::testing::Values(
        // Below 0.015 the brake does nothing; only the coast step applies.
        SmallBrakeCase{0.004f, 0.003f, 0.00399f, 0.00299f},
        SmallBrakeCase{0.001f, 0.001f, 0.001f, 0.001f},
        // Carried over fast from view 1: coast 0.00001 plus brake 0.0005.
        SmallBrakeCase{0.05f, 0.03f, 0.04949f, 0.02949f}));

// The speed rises in number here, from 0.005 to 0.01, yet the car stays still, because 0.01 is the
// main view's mark for standing.
TEST_F(DrivingTest, SlowCarBackFromTheSmallViewDropsToRest) {
    game.car.forwardSpeed = 0.005f;
    driveStep();
    EXPECT_EQ(game.car.forwardSpeed, 0.01f);
    EXPECT_EQ(game.car.z, 0.0f);
}

// Above 0.08 the main view neither adds speed, coasts nor clamps while Up is held, unlike view 4,
// which cuts the speed at once.
TEST_F(DrivingTest, FastCarAboveTheTopKeepsItsSpeedWhileUpIsHeld) {
    game.car.forwardSpeed = 0.1f;
    game.upHeld = 1;
    ticks(10);
    EXPECT_EQ(game.car.forwardSpeed, 0.1f);
}

struct TurnCase {
    float heading, delta, expected;
};

class TurnCarTest : public ::testing::TestWithParam<TurnCase> {};

// Headings run from -360 to 360 with both ends included. 359.9 + 0.2 passes the end and becomes
// 0.1, while 10 - 20 stays at -10 instead of becoming 350.
TEST_P(TurnCarTest, WrapsStrictlyBeyondAFullTurn) {
    const TurnCase& c = GetParam();
    resetGame();
    game.car.heading = c.heading;
    turnCar(c.delta);
    // Near 360 a float step is about 3e-5, which the sums inherit.
    EXPECT_NEAR(game.car.heading, c.expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Wrap, TurnCarTest,
                         ::testing::Values(TurnCase{359.9f, 0.2f, 0.1f}, TurnCase{-359.9f, -0.2f, -0.1f},
                                           TurnCase{359.8f, 0.2f, 360.0f}, TurnCase{-359.8f, -0.2f, -360.0f},
                                           TurnCase{10, -20, -10}, TurnCase{350, 15, 5}));

// The float sum of 359.8 and 0.2 must come out as exactly 360 and stay there. A wrap on reaching
// 360 would give 0, the same direction but a different stored value.
TEST(TurnCarExactTest, ReachingExactlyAFullTurnStays) {
    resetGame();
    game.car.heading = 359.8f;
    turnCar(0.2f);
    EXPECT_EQ(game.car.heading, 360.0f);
}

struct SnapCase {
    float heading, expected;
};

class SnapHeadingTest : public ::testing::TestWithParam<SnapCase> {};

// A heading between multiples of 15 is cut toward zero, so 37 becomes 30. One already on a
// multiple moves a step further from zero, so 15 becomes 30 and -15 becomes -30. Zero goes to 15,
// and 360 goes to 375, which wraps to 15.
TEST_P(SnapHeadingTest, TruncatesThenTurnsAwayFromZero) {
    const SnapCase& c = GetParam();
    resetGame();
    game.car.heading = c.heading;
    snapHeading();
    // Negative zero compares equal to zero, so this check alone would accept it; the sign is
    // compared separately below.
    EXPECT_EQ(game.car.heading, c.expected);
    // A whole number of steps has no sign of its own: -0.5 snaps to 0, which
    // the HUD shows as "o = 0" and the save file as "0.000000", not "-0".
    EXPECT_EQ(std::signbit(game.car.heading), std::signbit(c.expected)) << c.heading;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, SnapHeadingTest,
    ::testing::Values(SnapCase{0, 15}, SnapCase{345, 360}, SnapCase{360, 15}, SnapCase{-360, -15},
                      SnapCase{-15, -30}, SnapCase{-0.5f, 0}, SnapCase{-14.9f, 0}, SnapCase{37, 30}, SnapCase{-37, -30},
                      SnapCase{14.9f, 0}, SnapCase{-345, -360}));

struct FollowCase {
    const char* name;
    float heading, camera;
    byte left, right;
    float expected;
};

class FollowHeadingTest : public ::testing::TestWithParam<FollowCase> {};

// Each call moves the camera by 0.1 toward the car unless they are within one degree. While the
// car turns away from the camera, the camera waits instead, until the lag exceeds 40 and it is
// pulled along: heading 50 with Right held puts it at 10. A camera at 800 first loses two full
// turns, leaving 80, and then steps to 79.9.
TEST_P(FollowHeadingTest, CameraTrailsTheCar) {
    const FollowCase& c = GetParam();
    resetGame();
    game.car.heading = c.heading;
    game.cameraHeading = c.camera;
    game.leftHeld = c.left;
    game.rightHeld = c.right;
    followHeading();
    EXPECT_FLOAT_EQ(game.cameraHeading, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FollowHeadingTest,
    ::testing::Values(FollowCase{"catches up to the right", 10, 0, 0, 0, 0.1f},
                      FollowCase{"catches up to the left", -10, 0, 0, 0, -0.1f},
                      FollowCase{"dead band of exactly one degree", 1, 0, 0, 0, 0},
                      FollowCase{"dead band to the left", -1, 0, 0, 0, 0},
                      FollowCase{"dragged at 40 while turning right", 50, 0, 0, 1, 10},
                      FollowCase{"dragged at 40 while turning left", -50, 0, 1, 0, -10},
                      FollowCase{"waits while turning right inside the lag", 30, 0, 0, 1, 0},
                      FollowCase{"still swings back while the other key is held", 30, 0, 1, 0, 0.1f},
                      FollowCase{"re-based across the wrap below", 0, 359.5f, 0, 0, -0.5f},
                      FollowCase{"re-based across the wrap above", 0, -359.5f, 0, 0, 0.5f},
                      FollowCase{"re-based then caught up", 5, 355, 0, 0, 0.1f},
                      FollowCase{"difference of exactly -200 is re-based", -100, 100, 0, 0, -100},
                      FollowCase{"difference of exactly 200 is re-based", 100, -100, 0, 0, 359.9f},
                      FollowCase{"unwrapped walker heading comes back in range", 0, 800, 0, 0, 79.9f}));

TEST(FollowHeadingSettleTest, SwingsBackWithinOneDegreeAndStops) {
    resetGame();
    game.car.heading = 60;
    game.cameraHeading = 20;
    // Closing the gap from 40 degrees to 1 takes about 390 calls at 0.1 each. The remaining calls
    // show that the camera settles and does not run past the car.
    for (int i = 0; i < 1000; ++i) followHeading();
    EXPECT_GE(game.cameraHeading, 59.0f);
    EXPECT_LE(game.cameraHeading, 60.0f);
}

class WalkStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        game.viewMode = 3;
    }
};

// A step is 0.001 long. At heading 0, Up takes the walker toward +z, the opposite sign to the car,
// which drives toward -z.
TEST_F(WalkStepTest, ThousandStepsForwardAdvanceOneUnit) {
    game.upHeld = 1;
    for (int i = 0; i < 1000; ++i) walkStep();
    EXPECT_NEAR(game.walkerZ, 1.0f, 1e-4);
    EXPECT_NEAR(game.walkerX, 0.0f, 1e-6);
    EXPECT_EQ(game.car.z, 0.0f);  // the car stands still
}

TEST_F(WalkStepTest, WalksAlongTheCameraHeadingAndTurnsWithoutWrap) {
    game.cameraHeading = 90;
    game.downHeld = 1;
    for (int i = 0; i < 1000; ++i) walkStep();
    EXPECT_NEAR(game.walkerX, 1.0f, 1e-4);
    EXPECT_NEAR(game.walkerZ, 0.0f, 1e-4);

    // Down must be released first, or the walker would keep moving and the position check at the
    // end would fail. Each step turns by 0.05, so 20 steps add 1 degree and the heading passes 360
    // without wrapping; followHeading brings such values back into range.
    game.downHeld = 0;
    game.cameraHeading = 359.99f;
    game.rightHeld = 1;
    game.brakeHeld = 1;
    for (int i = 0; i < 20; ++i) walkStep();
    EXPECT_NEAR(game.cameraHeading, 360.99, 1e-3);
    EXPECT_NEAR(game.walkerX, 1.0f, 1e-4);
}

struct SideStepCase {
    float heading;
    SideStep direction;
    float x, z, tilt;
};

class SideStepTest : public ::testing::TestWithParam<SideStepCase> {};

// Left and right are relative to the car: facing +x at heading 90, right is +z. The tilt depends
// on the direction alone, 30 for left and -30 for right, and the step leaves sideStepArmed at 0.
TEST_P(SideStepTest, JumpsOneUnitSidewaysAndTilts) {
    const SideStepCase& c = GetParam();
    resetGame();
    game.car.heading = c.heading;
    sideStep(c.direction);
    EXPECT_NEAR(game.car.x, c.x, 1e-6);
    EXPECT_NEAR(game.car.z, c.z, 1e-6);
    EXPECT_EQ(game.car.sideStepAngle, c.tilt);
    EXPECT_EQ(game.sideStepArmed, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SideStepTest,
    ::testing::Values(SideStepCase{0, SideStep::left, -1, 0, 30}, SideStepCase{0, SideStep::right, 1, 0, -30},
                      SideStepCase{90, SideStep::right, 0, 1, -30}, SideStepCase{90, SideStep::left, 0, -1, 30},
                      SideStepCase{180, SideStep::left, 1, 0, 30}));

// At heading 0 the sine is 0 and the cosine 1, so the jump must be exactly one unit with no
// residue, which the tolerance in the table test would let through.
TEST(SideStepExactTest, HeadingZeroIsExact) {
    resetGame();
    sideStep(SideStep::left);
    EXPECT_EQ(game.car.x, -1.0f);
    EXPECT_EQ(game.car.z, 0.0f);
}

}  // namespace
