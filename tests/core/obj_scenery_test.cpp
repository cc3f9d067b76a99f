/*
 * Steps the airplane and the dolphins once from chosen states, then checks the loading of the
 * scenery and its models. Where a step draws random numbers, the test seeds the generator, records
 * the first draws, seeds it again with the same number and runs the step, so the expected values
 * come from the same sequence. The set-up tests work in a scratch folder, because the models are
 * read by relative path, and go back to the previous directory before checking results. The
 * airplane and the four dolphins are globals that set-up fills in and the airplane test
 * overwrites.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>

#include "models/scenery.h"
#include "obj_test_files.h"
#include "platform/clock.h"
#include "platform/game_rand.h"

namespace {

std::time_t fixedTime() { return 1234567; }

// The C library's draws right after seeding with `seed`.
std::vector<int> drawsAfterSeed(unsigned seed, int count) {
    // The generator is left `count` draws further on, so callers must seed it again before running
    // the code under test.
    seedGameRand(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) draws.push_back(gameRand());
    return draws;
}

struct PlaneCase {
    const char* name;
    float x, y, z;
    float wantX, wantY, wantZ;  // NAN: the value comes from the draws
    bool restarts;
};

// Comparisons here are exact, so the expected values must repeat the step's arithmetic, including
// where it works in double and narrows to float.
class SceneryAirplane : public testing::TestWithParam<PlaneCase> {};

TEST_P(SceneryAirplane, StepsOncePerTick) {
    const PlaneCase& c = GetParam();
    airplane.x = c.x;
    airplane.y = c.y;
    airplane.z = c.z;
    airplane.speed = 0.015f;
    std::vector<int> draws = drawsAfterSeed(99, 2);
    seedGameRand(99);
    stepAirplane();
    if (c.restarts) {
        // The draw for x comes before the draw for y; x alternates sides.
        float wantX = c.x < 0 ? float(draws[0] % 100) : float(-(draws[0] % 100));
        // A plane that left on the negative side comes back at 0 to 99; any other, including one
        // at exactly 0, comes back at -99 to 0.
        EXPECT_EQ(airplane.x, wantX);
        EXPECT_EQ(airplane.y, float(7.5 + draws[1] % 3));
        // The restart and the forward move belong to the same step, so z is already one speed past
        // -400.
        EXPECT_EQ(airplane.z, -400.0f + 0.015f);
        EXPECT_EQ(airplane.speed, 0.015f);
    } else {
        EXPECT_EQ(airplane.x, c.wantX);
        EXPECT_EQ(airplane.y, c.wantY);
        EXPECT_EQ(airplane.z, c.wantZ);
        // The generator was seeded again just before the step, so its next value is still the
        // first draw if the step took none.
        EXPECT_EQ(gameRand(), draws[0]) << "no draw without a restart";
    }
}

// Height rises only past z = 180, and a restart needs y above 50. At z = 100 a plane at y = 50
// flies on, while at z = 300 the climb takes it to 50.005 and it restarts in that same step.
INSTANTIATE_TEST_SUITE_P(
    Ticks, SceneryAirplane,
    testing::Values(PlaneCase{"CruisesBefore180", 3, 7.5f, 180, 3, 7.5f, 180 + 0.015f, false},
                    PlaneCase{"ClimbsPast180", 3, 7.5f, 180.5f, 3, float(7.5f + 0.005), 180.5f + 0.015f, false},
                    PlaneCase{"AtFiftyBefore180NoRestart", 3, 50, 100, 3, 50, 100 + 0.015f, false},
                    PlaneCase{"NegativeSideRestartsPositive", -20, 50, 300, NAN, NAN, NAN, true},
                    PlaneCase{"ZeroRestartsNegative", 0, 50, 300, NAN, NAN, NAN, true},
                    PlaneCase{"PositiveRestartsNegative", 42, 60, 100, NAN, NAN, NAN, true}),
    [](const testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

// Cases that jump leave wantX at 0 unread, since their x and z are worked out from the draws.
struct DolphinCase {
    const char* name;
    int number;
    float x, y;
    bool rising;
    float wantX, wantY;
    bool wantRising;
    bool jumps;  // gets a new x and z from the draws
};

class SceneryDolphin : public testing::TestWithParam<DolphinCase> {};

TEST_P(SceneryDolphin, StepsOncePerFrame) {
    const DolphinCase& c = GetParam();
    Dolphin d;
    d.x = c.x;
    d.y = c.y;
    // Without a jump, z must come out as exactly this value.
    d.z = 222;
    d.rising = c.rising;
    std::vector<int> draws = drawsAfterSeed(7, 2);
    seedGameRand(7);
    stepDolphin(d, c.number);
    // Height and direction are checked before the early return because they follow the same rule
    // with or without a jump.
    EXPECT_EQ(d.y, c.wantY);
    EXPECT_EQ(d.rising, c.wantRising ? 1 : 0);
    if (!c.jumps) {
        EXPECT_EQ(d.x, c.wantX);
        EXPECT_EQ(d.z, 222.0f);
        return;
    }
    // One entry per dolphin, numbered from 1. Numbers 1 and 2 land at z from 210 to 259, number 3
    // from 205 to 209 and number 4 from 205 to 214.
    const int xSpread[] = {200, 200, 300, 300}, zSpread[] = {50, 50, 5, 10}, zBase[] = {210, 210, 205, 205};
    int i = c.number - 1;
    int r = draws[0] % xSpread[i];
    // Odd dolphins swim towards negative x and even ones towards positive x, so the new x is
    // mirrored: a remainder of 120 puts number 1 at 70 and number 2 at -70.
    EXPECT_EQ(d.x, float(c.number % 2 ? r - 50 : 50 - r));
    EXPECT_EQ(d.z, float(draws[1] % zSpread[i] + zBase[i]));
}

// The turns start half a step short of the limit: -0.005 + 0.01 passes 0 and starts sinking,
// -2.995 - 0.01 passes -3 and starts rising. A jump needs both the bottom turn and an x past the
// edge on the side the dolphin swims towards; past the edge in mid-dive it just swims on.
INSTANTIATE_TEST_SUITE_P(
    Frames, SceneryDolphin,
    testing::Values(
        DolphinCase{"RisingFirstFrame", 1, 0, -1, true, float(0 - 0.025), float(-1.0f + 0.01), true, false},
        DolphinCase{"SinkingFirstFrame", 3, -200, -1, false, float(-200 - 0.025), float(-1.0f - 0.01), false, false},
        DolphinCase{"TurnedSwimsPositive", 2, 100, -1, true, float(100 + 0.025), float(-1.0f + 0.01), true, false},
        DolphinCase{"TopTurnsToSinking", 1, 0, -0.005f, true, float(0 - 0.025), float(-0.005f + 0.01), false, false},
        DolphinCase{"BottomTurnsToRisingInside", 4, 10, -2.995f, false, float(10 + 0.025), float(-2.995f - 0.01),
                    true, false},
        DolphinCase{"PastEdgeMidDiveSwimsOn", 1, -260, -1.5f, false, float(-260 - 0.025), float(-1.5f - 0.01),
                    false, false},
        DolphinCase{"PastEdgeAtBottomJumps1", 1, -260, -2.995f, false, 0, float(-2.995f - 0.01), true, true},
        DolphinCase{"PastEdgeAtBottomJumps2", 2, 260, -2.995f, false, 0, float(-2.995f - 0.01), true, true},
        DolphinCase{"PastEdgeAtBottomJumps3", 3, -251, -2.995f, false, 0, float(-2.995f - 0.01), true, true},
        DolphinCase{"PastEdgeAtBottomJumps4", 4, 251, -2.995f, false, 0, float(-2.995f - 0.01), true, true}),
    [](const testing::TestParamInfo<DolphinCase>& info) { return std::string(info.param.name); });

TEST(ScenerySetUp, LoadsFiveModelsAndStartingStates) {
    ObjScratchDir dir;
    dir.write("ArquivosJogo/dolphins.obj", "mtllib dolphins.mtl\nv 0 0 0\nv 4 0 0\nv 0 2 0\nusemtl skin\nf 1 2 3\n");
    dir.write("ArquivosJogo/dolphins.mtl", "newmtl skin\nKd 0.3 0.3 0.4\n");
    dir.write("ArquivosJogo/F15.obj", "v 0 0 0\nv 0 0 -8\nv 1 0 -4\nf 1 2 3\n");
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(chdir(dir.path("").c_str()), 0);
    // The clock must be replaced before set-up, which takes its seed from it.
    setCalendarSource(fixedTime);
    testing::internal::CaptureStdout();
    bool loaded = setUpScenery();
    std::string printed = testing::internal::GetCapturedStdout();
    // This draw must be taken before drawsAfterSeed seeds the generator again below. It also shows
    // that set-up draws nothing after seeding.
    int nextDraw = gameRand();
    setCalendarSource(nullptr);
    ASSERT_EQ(chdir(previous), 0);

    EXPECT_TRUE(loaded);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(nextDraw, drawsAfterSeed(unsigned(fixedTime()), 1)[0]) << "seeded from the clock";
    struct Want {
        Dolphin* d;
        float x, z, yaw;
        uint8_t rising;
    } wants[] = {{&dolphin1, 0, 220, 0, 1}, {&dolphin2, 100, 240, 3.141592f, 1},
                 {&dolphin3, -200, 205, 0, 0}, {&dolphin4, 200, 210, 3.141592f, 0}};
    for (const Want& w : wants) {
        EXPECT_EQ(w.d->x, w.x);
        EXPECT_EQ(w.d->y, -1.0f);
        EXPECT_EQ(w.d->z, w.z);
        EXPECT_EQ(w.d->rising, w.rising);
        EXPECT_EQ(w.d->object.yaw, w.yaw);
        // Set-up gives the position to the dolphin itself; the object it draws with stays at 0.
        EXPECT_EQ(w.d->object.x, 0.0f);
        ASSERT_TRUE(w.d->object.handle && w.d->object.handle->model);
        const ObjModel& m = *w.d->object.handle->model;
        // Vertices count from 1, so index 3 * 2 is the x of the second one. The widest span is 4,
        // giving a scale of 0.5 around the centre x = 2: (4 - 2) * 0.5 = 1.
        EXPECT_EQ(m.vertices[3 * 2], 1.0f) << "normalised into the cube from -1 to 1";
        EXPECT_EQ(m.normalCount, 3u);
        EXPECT_EQ(m.materialCount, 2u);
    }
    for (Dolphin* d : {&dolphin2, &dolphin3, &dolphin4})
        EXPECT_EQ(d->object.handle, dolphin1.object.handle) << "one dolphin model, shared";
    EXPECT_EQ(airplane.x, 0.0f);
    EXPECT_EQ(airplane.y, 7.5f);
    EXPECT_EQ(airplane.z, -400.0f);
    EXPECT_EQ(airplane.speed, 0.015f);
    ASSERT_TRUE(airplane.object.handle && airplane.object.handle->model);
    EXPECT_EQ(airplane.object.handle->model->facetNormalCount, 1u);
}

// A dolphin file the reader refuses is read once: one message, and all four
// dolphins share the empty handle and draw nothing.
TEST(ScenerySetUp, RefusedDolphinFileIsReadOnce) {
    ObjScratchDir dir;
    std::string fan = "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1";
    // With the leading 1 the face has mdlMaxTriangles + 3 corners. A fan makes two triangles fewer
    // than its corners, which is one over the limit.
    for (uint32_t i = 0; i < mdlMaxTriangles + 2; ++i) fan += " 2";
    dir.write("ArquivosJogo/dolphins.obj", fan);
    dir.write("ArquivosJogo/F15.obj", "v 0 0 0\nv 0 0 -8\nv 1 0 -4\nf 1 2 3\n");
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    ASSERT_EQ(chdir(dir.path("").c_str()), 0);
    testing::internal::CaptureStdout();
    bool loaded = setUpScenery();
    std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(chdir(previous), 0);

    // The result reflects the airplane alone, so it is true even though the dolphins failed.
    EXPECT_TRUE(loaded) << "the airplane's load";
    EXPECT_EQ(printed,
              "mdlReadOBJ() failed: data file \"ArquivosJogo/dolphins.obj\" is too large.\nProblem loading model!");
    for (Dolphin* d : {&dolphin1, &dolphin2, &dolphin3, &dolphin4}) {
        // A refused file still leaves a handle to share; only its model is null.
        ASSERT_TRUE(d->object.handle);
        EXPECT_EQ(d->object.handle, dolphin1.object.handle);
        EXPECT_FALSE(d->object.handle->model);
    }
}

TEST(SceneryObjects, MoveAndTurn) {
    SceneryObject o;
    o.moveTo(1, 2, 3);
    o.turnBy(0.5f);
    o.turnBy(0.25f);
    // 0.5, 0.25 and their sum are exact in binary, so the turns can be compared without a
    // tolerance.
    EXPECT_EQ(o.x, 1.0f);
    EXPECT_EQ(o.y, 2.0f);
    EXPECT_EQ(o.z, 3.0f);
    EXPECT_EQ(o.yaw, 0.75f);
}

// The game's own model files load cleanly.
TEST(SceneryAssets, GameModelsLoadWithoutMessages) {
    for (const char* file : {"ArquivosJogo/F15.obj", "ArquivosJogo/dolphins.obj"}) {
        std::string path = std::string(VILAROTA_SOURCE_DIR) + "/" + file;
        // The skip leaves the whole test, and it comes before any capture starts so that none is
        // left open.
        if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << path << " not generated yet";
        ModelHandle handle;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        bool loaded = handle.load(path.c_str());
        // Both captures end before the checks, so that failure messages reach the real output.
        std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_TRUE(loaded) << file;
        EXPECT_EQ(out, "") << file;
        ASSERT_TRUE(handle.model);
        EXPECT_GT(handle.model->triangleCount, 0u);
        EXPECT_GT(handle.model->materialCount, 1u);
    }
}

}  // namespace
