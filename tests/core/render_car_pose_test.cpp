// The car's drawn height beyond the world's edge, its size by view, and the
// side-step fade.
#include <gtest/gtest.h>

#include "render/car_pose.h"

namespace {

// The pose functions are called with plain numbers, without a window or device. Heights and sizes
// are compared exactly because they come in fixed steps, while the fade adds up float steps and
// gets a tolerance.
TEST(RenderCarHeight, BandsByDistanceBeyondTheEdge) {
    // The coordinate farther from zero decides: 205, -395 gives -10 because of the 395. A band
    // includes its outer limit, so 220 still gives -0.5 and 220.5 gives -1. View 4 has its own
    // bands, starting at -0.8 inside the edge.
    struct Case {
        int view;
        float x, z, y;
    } cases[] = {
        {1, 200, 0, 0},       {1, 200.5f, 0, -0.5f}, {1, 210.5f, 0, -0.5f}, {1, 220, 0, -0.5f},
        {1, 220.5f, 0, -1},   {1, 0, -271, -1.5f},   {1, 311, 5, -2},       {2, -351, 0, -3},
        {3, 390.5f, 0, -10},  {1, 0, 390, -3},       {1, -200, 200, 0},     {1, 205, -395, -10},
        {4, 0, 0, -0.8f},     {4, 200, 0, -0.8f},    {4, 205, 0, -1.1f},    {4, 210, 0, -1.1f},
        {4, 215, 0, -10},     {4, 0, -400, -10},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(carDrawHeight(c.view, c.x, c.z), c.y) << "view " << c.view << " at " << c.x << ", " << c.z;
    }
}

TEST(RenderCarSize, SmallViewDrawsATenth) {
    CarSize big = carSize(1), small = carSize(4);
    EXPECT_EQ(big.bodyRadius, 1.0f);
    EXPECT_EQ(big.bodyHeight, 3.0f);
    EXPECT_EQ(big.wheelInner, 0.2f);
    EXPECT_EQ(big.wheelOuter, 1.0f);
    EXPECT_EQ(big.wheelOffset, 1.0f);
    EXPECT_EQ(small.bodyRadius, 0.1f);
    EXPECT_EQ(small.bodyHeight, 0.3f);
    EXPECT_EQ(small.wheelInner, 0.02f);
    EXPECT_EQ(small.wheelOuter, 0.1f);
    EXPECT_EQ(small.wheelOffset, 0.1f);
    EXPECT_EQ(carSize(2).bodyRadius, 1.0f);
    EXPECT_EQ(carSize(3).bodyRadius, 1.0f);
}

// A call moves the value 0.4 towards zero, even past it: 0.3 becomes -0.1, then 0.3 again. Only
// exactly zero stays put.
TEST(RenderSideStepFade, FlipsAroundZeroWithoutADeadZone) {
    float s = 0.3f;
    s = fadeSideStep(s);
    EXPECT_NEAR(s, -0.1f, 1e-6);
    s = fadeSideStep(s);
    EXPECT_NEAR(s, 0.3f, 1e-6);
    EXPECT_EQ(fadeSideStep(0), 0.0f);

    // 75 steps of 0.4 make 30, but float rounding leaves a tiny positive rest, so the next step
    // goes to about -0.4.
    float fromThirty = 30;
    for (int frame = 0; frame < 75; ++frame) fromThirty = fadeSideStep(fromThirty);
    EXPECT_GT(fromThirty, 0.0f);
    EXPECT_LT(fromThirty, 0.001f) << "30 comes down to within 0.4 of zero in 75 frames";
    float next = fadeSideStep(fromThirty);
    EXPECT_NEAR(next, fromThirty - 0.4f, 1e-6);
    EXPECT_NEAR(fadeSideStep(-30), -29.6f, 1e-5);
}

}  // namespace
