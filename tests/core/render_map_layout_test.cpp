// The map's numbers without GL: where the world square lands in windows of
// every shape, what the arrays hold for a small city, the view's outline for
// each view, and the car's dart.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "render/map_layout.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

// One window size with the pixels where three world points must land. The test takes the remaining
// two corners of the square from topLeft and bottomRight, so a row needs no more than these.
struct FrameCase {
    // Doubles as the test's name suffix, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* name;
    int width, height;
    MapPoint topLeft, bottomRight, centre;  // of world (-200, -200), (200, 200), (0, 0)
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

// The square is centred and fitted to the shorter side. At 800 x 600 it is 540 pixels wide, which
// leaves 30 above and (800 - 540) / 2 = 130 on the left. The margin shrinks in small windows: 25
// pixels for a shorter side of 200, 10 for one of 80.
const FrameCase kFrames[] = {
    {"game_window", 800, 600, {130, 30}, {670, 570}, {400, 300}},
    {"xvfb_screen", 1024, 768, {158, 30}, {866, 738}, {512, 384}},
    {"square", 600, 600, {30, 30}, {570, 570}, {300, 300}},
    {"very_wide", 3000, 200, {1425, 25}, {1575, 175}, {1500, 100}},
    {"very_tall", 200, 3000, {25, 1425}, {175, 1575}, {100, 1500}},
    {"tiny", 100, 80, {20, 10}, {80, 70}, {50, 40}},
};

class MapFrameTest : public ::testing::TestWithParam<FrameCase> {};

// Both checks are non-fatal, so a failure in x still lets y be reported. The comparison allows a
// few units in the last place, not a pixel tolerance.
void expectAt(MapPoint actual, MapPoint expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

TEST_P(MapFrameTest, CornersAndCentreLandOnTheirPixels) {
    const FrameCase& c = GetParam();
    const MapFrame f = mapFrameFor(c.width, c.height);
    // At 800 x 600 the scale is 540 / 400 = 1.35 pixels per world unit, so x = -200 lies 270
    // pixels left of the centre at 400, on pixel 130.
    expectAt(toMap(f, -200, -200), c.topLeft);
    expectAt(toMap(f, 200, 200), c.bottomRight);
    expectAt(toMap(f, 0, 0), c.centre);
    // x to the right, z downward: the other two corners follow.
    expectAt(toMap(f, 200, -200), {c.bottomRight.x, c.topLeft.y});
    expectAt(toMap(f, -200, 200), {c.topLeft.x, c.bottomRight.y});
}

INSTANTIATE_TEST_SUITE_P(Windows, MapFrameTest, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// Counts vertices, not shapes: four consecutive floats make one colour, and the match is exact.
// Writing the bound as i + 3 < size avoids the unsigned wrap that size - 3 would give on an empty
// batch.
int countOf(const MapBatch& batch, MapColor color) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < batch.rgba.size(); i += 4) {
        const MapColor c{batch.rgba[i], batch.rgba[i + 1], batch.rgba[i + 2], batch.rgba[i + 3]};
        if (c == color) ++n;
    }
    return n;
}

Building building(float x, float z, int built) {
    Building b;
    b.x = x;
    b.z = z;
    b.built = built;
    return b;
}

// The city lives in global vectors, so each test starts from a reset and leaves one behind. Roads
// and trees are appended to, and the counts checked below hold only if both start empty.
class MapArraysTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        // A zero in the last argument marks a building still under construction. The three lists
        // together give four completed buildings, and one unfinished residence and one unfinished
        // industry.
        residences = {building(-50, -50, 1), building(-40, -50, 0)};
        commerces = {building(10, 10, 1)};
        industries = {building(60, 60, 1), building(70, 60, 1), building(80, 60, 0)};
        // These positions fall between pixels on purpose. At 1.35 pixels per unit x = -101 maps to
        // 400 - 136.35 = 263.65, so the rounding of the dots is really exercised.
        for (int i = 0; i < 5; ++i) roads.push_back(makeRoadTile(-101.0f + 2 * i, -0.9f, 33, 90));
        for (int i = 0; i < 4; ++i) trees.push_back({12.5f * i, 0, -7.25f});
    }
    void TearDown() override { resetGame(); }
    const MapFrame frame = mapFrameFor(800, 600);
};

TEST_F(MapArraysTest, HoldEachKindInItsOwnColourAndNumber) {
    MapArrays a;
    buildMapArrays(frame, game, a);
    // A vertex has two coordinates and four colour components, so the colour array must be exactly
    // twice as long as the position array, or vertices and colours would no longer pair up.
    for (const MapBatch* b : {&a.ground, &a.roads.batch, &a.trees.batch, &a.buildings.batch, &a.hollows, &a.lines,
                              &a.triangles})
        EXPECT_EQ(b->rgba.size(), 2 * b->xy.size());

    EXPECT_EQ(a.ground.vertexCount(), 4);
    EXPECT_EQ(countOf(a.ground, mapcolor::ground), 4);
    EXPECT_EQ(a.roads.batch.vertexCount(), 5);
    EXPECT_EQ(countOf(a.roads.batch, mapcolor::road), 5);
    EXPECT_EQ(a.trees.batch.vertexCount(), 4);
    EXPECT_EQ(countOf(a.trees.batch, mapcolor::tree), 4);

    // Completed buildings: one dot each in the kind's colour.
    EXPECT_EQ(a.buildings.batch.vertexCount(), 4);
    EXPECT_EQ(countOf(a.buildings.batch, mapcolor::residence), 1);
    EXPECT_EQ(countOf(a.buildings.batch, mapcolor::commerce), 1);
    EXPECT_EQ(countOf(a.buildings.batch, mapcolor::industry), 2);
    // Under construction: four thin quads each, in the kind's paler colour.
    EXPECT_EQ(a.hollows.vertexCount(), 2 * 4 * 4);
    // One unfinished building is 4 quads of 4 vertices, hence 16 in its colour. No commerce is
    // under construction, so these two kinds account for all 32.
    EXPECT_EQ(countOf(a.hollows, underConstruction(mapcolor::residence)), 16);
    EXPECT_EQ(countOf(a.hollows, underConstruction(mapcolor::industry)), 16);

    EXPECT_EQ(a.lines.vertexCount(), 8);  // the outline's four sides
    EXPECT_EQ(countOf(a.lines, mapcolor::view), 8);
    EXPECT_EQ(a.triangles.vertexCount(), 12);  // rim and dart, two triangles each
    EXPECT_EQ(countOf(a.triangles, mapcolor::car), 6);
    EXPECT_EQ(countOf(a.triangles, mapcolor::carEdge), 6);
}

TEST_F(MapArraysTest, DotsSitOnWholePixelsWithinHalfAPixelOfTheirRecord) {
    MapArrays a;
    buildMapArrays(frame, game, a);
    struct Layer {
        const MapDots* dots;
        std::vector<MapPoint> expected;
    };
    // The layers point into the arrays built above and are compared by index, so the test also
    // fixes the order of the dots: that of the records, with residences before commerces before
    // industries.
    std::vector<Layer> layers = {{&a.roads, {}}, {&a.trees, {}}, {&a.buildings, {}}};
    for (const RoadTile& t : roads) layers[0].expected.push_back(toMap(frame, t.x, t.z));
    for (const Tree& t : trees) layers[1].expected.push_back(toMap(frame, t.x, t.z));
    for (const auto* kind : {&residences, &commerces, &industries})
        for (const Building& b : *kind)
            if (b.built) layers[2].expected.push_back(toMap(frame, b.x, b.z));
    for (const Layer& layer : layers) {
        EXPECT_GE(layer.dots->size, 2);
        // This has to be fatal: the loop below indexes the positions by the expected count and
        // would read past the end of a shorter batch.
        ASSERT_EQ(static_cast<std::size_t>(layer.dots->batch.vertexCount()), layer.expected.size());
        for (std::size_t i = 0; i < layer.expected.size(); ++i) {
            const float x = layer.dots->batch.xy[2 * i], y = layer.dots->batch.xy[2 * i + 1];
            EXPECT_LE(std::fabs(x - layer.expected[i].x), 0.5f);
            EXPECT_LE(std::fabs(y - layer.expected[i].y), 0.5f);
            // The edges must be whole, not the centre as such. The road tile at 263.65 may have
            // its centre at 264 with a size of 2: it is 0.35 away and its left edge is at 263.
            const float left = x - layer.dots->size / 2, top = y - layer.dots->size / 2;
            EXPECT_EQ(left, std::floor(left));
            EXPECT_EQ(top, std::floor(top));
        }
    }
    EXPECT_GE(a.buildings.size, 3);  // a building is never smaller than 3 pixels
}

TEST_F(MapArraysTest, BuildingLeavesTheGameAndTheCityAsTheyWere) {
    // The values differ from zero so that a stray write, or a sign flipped in place while the
    // outline is worked out, shows up in the checks below.
    game.car = {12, 0, -30, 45, 0.01f, 0.01f, 0, 0};
    game.walkerX = -5;
    game.walkerZ = 40;
    game.cameraHeading = 45;
    const std::vector<Building> r = residences;
    const std::size_t roadCount = roads.size(), treeCount = trees.size();
    MapArrays first, second;
    buildMapArrays(frame, game, first);
    // A second build from the same state must give the same vertices, which would fail if the
    // first had changed its input.
    buildMapArrays(frame, game, second);
    EXPECT_EQ(first.triangles.xy, second.triangles.xy);
    EXPECT_EQ(first.hollows.xy, second.hollows.xy);
    EXPECT_EQ(game.walkerX, -5);
    EXPECT_EQ(game.walkerZ, 40);
    EXPECT_EQ(game.cameraHeading, 45);
    EXPECT_EQ(game.car.heading, 45);
    ASSERT_EQ(residences.size(), r.size());
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(residences[i].built, r[i].built);
    EXPECT_EQ(roads.size(), roadCount);
    EXPECT_EQ(trees.size(), treeCount);
}

TEST_F(MapArraysTest, RefillingKeepsNothingOfTheCityBefore) {
    MapArrays a;
    buildMapArrays(frame, game, a);
    // Empties the city but not the rest of the game, so the ground and the car must still be there
    // after the refill. Reusing the same arrays is the point: appending without clearing would
    // give 8 ground vertices instead of 4.
    clearCity();
    buildMapArrays(frame, game, a);
    EXPECT_EQ(a.roads.batch.vertexCount(), 0);
    EXPECT_EQ(a.trees.batch.vertexCount(), 0);
    EXPECT_EQ(a.buildings.batch.vertexCount(), 0);
    EXPECT_EQ(a.hollows.vertexCount(), 0);
    EXPECT_EQ(a.ground.vertexCount(), 4);
    EXPECT_EQ(a.triangles.vertexCount(), 12);
}

// The dart's tip for each heading: 0 faces -z (up), 90 faces +x (right).
struct HeadingCase {
    const char* name;
    float heading;
    float dx, dy;  // unit direction on screen
};

void PrintTo(const HeadingCase& c, std::ostream* out) { *out << c.name; }

// Each direction is (sin, -cos) of the heading. 360 must give the same as 0. The outline test
// reuses the rows with dy as the world's z, since z grows downward on the map.
const HeadingCase kHeadings[] = {
    {"north", 0, 0, -1}, {"east", 90, 1, 0}, {"south", 180, 0, 1}, {"west", 270, -1, 0}, {"north_again", 360, 0, -1}};

class CarDartTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(CarDartTest, TipLeadsAlongTheHeading) {
    resetGame();
    game.car.x = 20;
    game.car.z = -40;
    game.car.heading = GetParam().heading;
    const MapFrame f = mapFrameFor(800, 600);
    // The car's place maps to (400 + 27, 300 - 54) = (427, 246), and the tip is measured from
    // there.
    const MapPoint c = toMap(f, 20, -40), tip = carArrowTip(f, game);
    const float dx = tip.x - c.x, dy = tip.y - c.y, length = std::hypot(dx, dy);
    // A tip more than 8 pixels away also keeps the divisions below meaningful. The tolerance there
    // is needed because the sine and cosine of a quarter turn are not exact in floating point.
    EXPECT_GT(length, 8);
    EXPECT_NEAR(dx / length, GetParam().dx, 1e-5);
    EXPECT_NEAR(dy / length, GetParam().dy, 1e-5);
    resetGame();
}

INSTANTIATE_TEST_SUITE_P(Headings, CarDartTest, ::testing::ValuesIn(kHeadings),
                         [](const ::testing::TestParamInfo<HeadingCase>& info) { return info.param.name; });

// Each coordinate is held to the world's range on its own: (350, -260) becomes (200, -200), pixel
// (670, 30). Heading 90 points outward, so the tip may pass the edge, but by less than 20 pixels.
TEST(CarDart, StaysOnTheSquaresEdgeWhenTheCarHasLeftTheWorld) {
    resetGame();
    game.car.x = 350;
    game.car.z = -260;
    game.car.heading = 90;
    const MapFrame f = mapFrameFor(800, 600);
    const MapPoint tip = carArrowTip(f, game), corner = toMap(f, 200, -200);
    EXPECT_NEAR(tip.y, corner.y, 1e-4);
    EXPECT_GT(tip.x, corner.x);
    EXPECT_LT(tip.x, corner.x + 20);
    resetGame();
}

// The outline's far side lies ahead of the eye in the heading's direction,
// and the rectangle of the top view is centred on the car with the window's
// proportions.
TEST(ViewOutline, WedgeOpensAheadOfTheEyeInEachTrailingView) {
    for (int view : {1, 3, 4}) {
        for (const HeadingCase& h : kHeadings) {
            resetGame();
            game.viewMode = view;
            game.cameraHeading = h.heading;
            // The walker's coordinates are the eye's negated, which is why the midpoints below
            // subtract 10 from x and add 30 to z to become offsets from the eye.
            game.walkerX = -10;  // eye at (10, -30)
            game.walkerZ = 30;
            WorldCorner c[4];
            viewOutline(game, c);
            // Corners 0 and 1 form the near side, 2 and 3 the far side. Averaging each pair gives
            // a point on the view's axis, whose offset from the eye can be compared with the
            // heading.
            const float nearX = (c[0].x + c[1].x) / 2 - 10, nearZ = (c[0].z + c[1].z) / 2 + 30;
            const float farX = (c[2].x + c[3].x) / 2 - 10, farZ = (c[2].z + c[3].z) / 2 + 30;
            const float nearDist = std::hypot(nearX, nearZ), farDist = std::hypot(farX, farZ);
            SCOPED_TRACE(testing::Message() << "view " << view << ", heading " << h.heading);
            EXPECT_GT(farDist, 100);
            EXPECT_LT(nearDist, farDist);
            EXPECT_NEAR(farX / farDist, h.dx, 1e-5);
            EXPECT_NEAR(farZ / farDist, h.dy, 1e-5);
            const float nearWidth = std::hypot(c[1].x - c[0].x, c[1].z - c[0].z);
            const float farWidth = std::hypot(c[2].x - c[3].x, c[2].z - c[3].z);
            EXPECT_GT(farWidth, nearWidth);
        }
    }
    resetGame();
}

TEST(ViewOutline, TopViewIsTheRectangleUnderTheCar) {
    resetGame();
    game.viewMode = 2;
    game.car.x = -60;
    game.car.z = 25;
    game.windowWidth = 1200;
    game.windowHeight = 600;
    WorldCorner c[4];
    viewOutline(game, c);
    // Corners 0 and 2 are diagonal, so their average is the rectangle's centre.
    EXPECT_FLOAT_EQ((c[0].x + c[2].x) / 2, -60);
    EXPECT_FLOAT_EQ((c[0].z + c[2].z) / 2, 25);
    // The signed ratio is 1200 / 600 = 2 only if corner 2 lies on the same side of corner 0 in
    // both x and z, so a mirrored rectangle fails too.
    EXPECT_NEAR((c[2].x - c[0].x) / (c[2].z - c[0].z), 2.0, 1e-5);
    EXPECT_LT(c[0].z, c[3].z);  // the first side is the one towards -z (up)
    resetGame();
}

}  // namespace
