// The views' rotation and translation, the trailing eye's distance band, and
// which camera fields each view changes.
#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/camera.h"
#include "world/game_state.h"

namespace {

// One row of the view table: the state put into game before the call, then the view and the fields
// expected after it. The rows below are filled by position, so a new field must be added in the
// same place in each row.
struct CameraCase {
    const char* name;
    int view;
    float carX, carZ, carHeading;
    // The walker's coordinates are the eye's position negated: with the car at 0, walkerZ -25 puts
    // the eye 25 units away at z 25.
    float cameraHeading, walkerX, walkerZ;
    // expected
    float angle, axisX, axisY, axisZ;
    double tx, ty, tz;
    float cameraHeadingAfter, walkerXAfter, walkerZAfter;
};

class CameraViewTest : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraViewTest, RotationTranslationAndFields) {
    const CameraCase& c = GetParam();
    resetGame();
    game.viewMode = c.view;
    game.car.x = c.carX;
    game.car.z = c.carZ;
    game.car.heading = c.carHeading;
    game.cameraHeading = c.cameraHeading;
    game.walkerX = c.walkerX;
    game.walkerZ = c.walkerZ;

    // The call both returns the view and writes to game, so the fields are compared only after it.
    const CameraView v = placeCamera();

    // The suite has no name generator, so gtest numbers the cases; the trace puts the row's name
    // into a failure.
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(v.angle, c.angle);
    EXPECT_EQ(v.axisX, c.axisX);
    EXPECT_EQ(v.axisY, c.axisY);
    EXPECT_EQ(v.axisZ, c.axisZ);
    EXPECT_NEAR(v.translateX, c.tx, 1e-3);
    EXPECT_NEAR(v.translateY, c.ty, 1e-6);
    EXPECT_NEAR(v.translateZ, c.tz, 1e-3);
    EXPECT_FLOAT_EQ(game.cameraHeading, c.cameraHeadingAfter);
    EXPECT_NEAR(game.walkerX, c.walkerXAfter, 1e-3);
    EXPECT_NEAR(game.walkerZ, c.walkerZAfter, 1e-3);
}

// In the trailing views the walker ends at minus the car's position plus distance * (sin heading,
// -cos heading). View 1 keeps the distance within 10 to 20: car z -50 and walkerZ 20 are 30 apart,
// so walkerZ becomes 30, leaving 20. View 4 keeps 1 to 2 and takes the car's heading only strictly
// between them: at 1.5 and heading 30 the offset is 0.75, -1.299. View 2 negates the car's
// position until x or z passes 350 either way, then stays at 300, -300.
INSTANTIATE_TEST_SUITE_P(
    Views, CameraViewTest,
    ::testing::Values(
        CameraCase{"main: eye too far is pulled in to 20", 1, 0, 0, 0, 0, 0, -25,
                   0, 0, 1, 0, 0, -6, -20, 0, 0, -20},
        CameraCase{"main: eye inside the band keeps its distance", 1, 0, 0, 0, 0, 0, -15,
                   0, 0, 1, 0, 0, -6, -15, 0, 0, -15},
        CameraCase{"main: eye too close is pushed back to 10", 1, 0, 0, 0, 0, 0, -5,
                   0, 0, 1, 0, 0, -6, -10, 0, 0, -10},
        CameraCase{"main: swung behind the car along heading 90", 1, 5, 7, 0, 90, 10, -7,
                   90, 0, 1, 0, 10, -6, -7, 90, 10, -7},
        CameraCase{"main: the car ahead of the eye, away from the origin", 1, 100, -50, 0, 0, -100, 20,
                   0, 0, 1, 0, -100, -6, 30, 0, -100, 30},
        CameraCase{"main: heading does not snap inside the band", 1, 0, 0, 30, 0, 0, -15,
                   0, 0, 1, 0, 0, -6, -15, 0, 0, -15},
        CameraCase{"small: inside the band snaps to the car's heading", 4, 0, 0, 30, 0, 0, -1.5f,
                   30, 0, 1, 0, 0.75, 0.3f, -1.299, 30, 0.75, -1.299},
        CameraCase{"small: same, car away from the origin", 4, 3, -4, 30, 0, -3, 2.5f,
                   30, 0, 1, 0, 0.75 - 3, 0.3f, 4 - 1.299, 30, 0.75 - 3, 4 - 1.299},
        CameraCase{"small: too far, clamped to 2 without snapping", 4, 0, 0, 30, 0, 0, -5,
                   0, 0, 1, 0, 0, 0.3f, -2, 0, 0, -2},
        CameraCase{"small: too close, pushed to 1", 4, 0, 0, 30, 0, 0, -0.5f,
                   0, 0, 1, 0, 0, 0.3f, -1, 0, 0, -1},
        CameraCase{"small: exactly 2 counts as the far edge, without snapping", 4, 0, 0, 30, 0, 0, -2,
                   0, 0, 1, 0, 0, 0.3f, -2, 0, 0, -2},
        CameraCase{"small: exactly 1 counts as the near edge, without snapping", 4, 0, 0, 30, 0, 0, -1,
                   0, 0, 1, 0, 0, 0.3f, -1, 0, 0, -1},
        CameraCase{"top: follows the car", 2, 12, -34, 45, 7, 1, 2,
                   90, 1, 0, 0, -12, -50, 34, 7, 1, 2},
        CameraCase{"top: fixed beyond 350 on x", 2, 351, 0, 0, 7, 1, 2,
                   90, 1, 0, 0, 300, -50, -300, 7, 1, 2},
        CameraCase{"top: fixed beyond -350 on z", 2, 0, -351, 0, 7, 1, 2,
                   90, 1, 0, 0, 300, -50, -300, 7, 1, 2},
        CameraCase{"top: the limit itself still follows", 2, 350, 350, 0, 7, 1, 2,
                   90, 1, 0, 0, -350, -50, -350, 7, 1, 2},
        CameraCase{"person: the walker's own heading and position", 3, 40, 40, 10, 123, 4, -5,
                   123, 0, 1, 0, 4, 0.3, -5, 123, 4, -5}));

// The height is set whether or not the distance had to be clamped: 15 lies inside view 1's band
// but far outside view 4's.
TEST(CameraYTest, TrailingViewsSetTheirEyeHeightAndOthersLeaveIt) {
    const struct {
        int view;
        float expected;
    } cases[] = {{1, -6}, {4, 0.3f}, {2, 123}, {3, 123}};
    for (const auto& c : cases) {
        resetGame();
        game.viewMode = c.view;
        // No view sets 123 itself, so finding it afterwards shows the field was left alone.
        game.cameraY = 123;
        game.walkerZ = -15;
        placeCamera();
        EXPECT_EQ(game.cameraY, c.expected) << "view " << c.view;
    }
}

// No view is chosen here, so the band of 10 to 20 depends on resetGame leaving the main view on.
TEST(CameraBandTest, EyeStaysWithinTheBandWhileTheCarDrivesAway) {
    resetGame();
    game.walkerZ = -15;
    for (int frame = 0; frame < 200; ++frame) {
        // The car moves off by 100 units in all. From a gap of 15, ten frames reach the far edge,
        // and from then on each call has to pull the eye along.
        game.car.z -= 0.5f;
        placeCamera();
        // The sum is the distance between car and eye, because the walker's coordinates are
        // negated.
        const float dx = game.car.x + game.walkerX;
        const float dz = game.car.z + game.walkerZ;
        const float dist = std::sqrt(dx * dx + dz * dz);
        // The slack covers float rounding at the edges, and ASSERT stops at the first bad frame.
        ASSERT_GE(dist, 10 - 1e-3) << "frame " << frame;
        ASSERT_LE(dist, 20 + 1e-3) << "frame " << frame;
    }
}

struct AspectCase {
    int width, height;
    double expected;
};

class ViewAspectTest : public ::testing::TestWithParam<AspectCase> {};

// A height of zero or less counts as 1, so 800 by 0 and 800 by -5 both give 800.
TEST_P(ViewAspectTest, WidthOverHeightWithoutDividingByZero) {
    const AspectCase& c = GetParam();
    EXPECT_DOUBLE_EQ(viewAspect(c.width, c.height), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ViewAspectTest,
                         ::testing::Values(AspectCase{800, 600, 800.0 / 600}, AspectCase{1024, 768, 1024.0 / 768},
                                           AspectCase{300, 700, 300.0 / 700}, AspectCase{800, 0, 800},
                                           AspectCase{800, -5, 800}));

}  // namespace
