// Exact results of the drawing arithmetic at its edges: the graph's round
// step where the rough step is exactly 1, 2 or 5 times a power of ten, and
// the map's pale colour for a building under construction, rounded half up.
#include <gtest/gtest.h>

#include <vector>

#include "render/graph_scale.h"
#include "render/map_layout.h"

namespace {

// A rough step of exactly 1, 2 or 5 times a power of ten is itself the
// step: the ticks fall on it, not on the next round step above.
TEST(GraphScaleEdges, ARoughStepOfExactlyARoundStepIsTaken) {
    const struct {
        double smallest, largest;
        int wanted;
        std::vector<double> ticks;
    } cases[] = {
        {0, 4, 5, {0, 1, 2, 3, 4}},             // rough step 1
        {0, 8, 5, {0, 2, 4, 6, 8}},             // rough step 2
        {0, 20, 5, {0, 5, 10, 15, 20}},         // rough step 5
        {0, 40, 5, {0, 10, 20, 30, 40}},        // rough step 10
        {0, 800, 5, {0, 200, 400, 600, 800}},   // rough step 200
        {-4, 4, 5, {-4, -2, 0, 2, 4}},          // rough step 2 across zero
        {0, 2.5, 5, {0, 1, 2, 3}},              // rough step 0.625: 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.smallest << ".." << c.largest);
        const AxisScale axis = chooseAxis(c.smallest, c.largest, c.wanted);
        EXPECT_EQ(axis.ticks, c.ticks);
        EXPECT_EQ(axis.low, c.ticks.front());
        EXPECT_EQ(axis.high, c.ticks.back());
    }
}

// Halfway to white, rounded half up, the alpha kept.
TEST(MapColours, UnderConstructionIsHalfwayToWhiteRoundedHalfUp) {
    const struct {
        MapColor built, pale;
    } cases[] = {
        {{0, 1, 2, 255}, {128, 128, 129, 255}},
        {{40, 45, 254, 150}, {148, 150, 255, 150}},
        {{255, 254, 253, 0}, {255, 255, 254, 0}},
        {mapcolor::residence, {255, 230, 148, 255}},
        {mapcolor::commerce, {158, 193, 255, 255}},
        {mapcolor::industry, {243, 150, 150, 255}},
    };
    for (const auto& c : cases) {
        const MapColor got = underConstruction(c.built);
        EXPECT_TRUE(got == c.pale) << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a);
    }
}

}  // namespace
