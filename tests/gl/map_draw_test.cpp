// The map drawn into the test window and read back: each kind's colour where
// its record lies, hollow squares for buildings under construction, the car's
// dart pointing along its heading, the GL state given back, and the game's
// frame unchanged once the map is closed again.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "render/frame.h"
#include "render/hud_text.h"
#include "render/map_draw.h"
#include "render/map_layout.h"
#include "render/overlay_draw.h"
#include "render/screenshot.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb rgbOf(MapColor c) { return {c.r, c.g, c.b}; }

// Pixel (x, y) of the back buffer, y counted from the top as the map is laid out.
Rgb pixelAt(int x, int topY) {
    unsigned char p[3] = {0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, 600 - 1 - topY, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

Rgb pixelAt(MapPoint p) { return pixelAt(static_cast<int>(p.x), static_cast<int>(p.y)); }

Building building(float x, float z, int built) {
    Building b;
    b.x = x;
    b.z = z;
    b.built = built;
    return b;
}

// One of each kind built along the top, one of each under construction in
// the middle row, a road and a tree at the bottom, the car at the centre.
class MapDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        resetScreens();
        clearMessages();
        residences = {building(-150, -150, 1), building(-150, 60, 0)};
        commerces = {building(0, -150, 1), building(0, 60, 0)};
        industries = {building(150, -150, 1), building(150, 60, 0)};
        roads.push_back(makeRoadTile(-150, -0.9f, 150, 0));
        trees.push_back({150, 0, 150});
        placeCar(90);
    }
    void TearDown() override {
        resetGame();
        resetScreens();
    }

    // The car at the centre facing `heading`, the eye 15 behind it as the
    // main view keeps it.
    static void placeCar(float heading) {
        game.car.heading = heading;
        game.cameraHeading = heading;
        const double b = heading * 3.14159265358979323846 / 180;
        game.walkerX = static_cast<float>(15 * std::sin(b));
        game.walkerZ = static_cast<float>(-15 * std::cos(b));
    }

    static void drawMapAlone() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        beginOverlay();
        drawWorldMap();
        endOverlay();
        glFinish();
    }

    // Below the HUD's top lines; the car is in the world, so the world fills it.
    const MapFrame frame = mapFrameShowing(800, 600, hudTopBandBottom(600), GameState{});
};

TEST_F(MapDrawTest, EachRecordShowsItsKindsColourWhereItLies) {
    drawMapAlone();
    struct Expect {
        const char* what;
        float x, z;
        MapColor color;
    } expected[] = {
        {"residence", -150, -150, mapcolor::residence}, {"commerce", 0, -150, mapcolor::commerce},
        {"industry", 150, -150, mapcolor::industry},    {"road", -150, 150, mapcolor::road},
        {"tree", 150, 150, mapcolor::tree},             {"open ground", -75, -75, mapcolor::ground},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(pixelAt(toMap(frame, e.x, e.z)), rgbOf(e.color));
    }
    // Outside the square: the dark panel over a black clear, no map colour.
    EXPECT_EQ(pixelAt(static_cast<int>(frame.left) - 3, 300), (Rgb{0, 0, 0}));
}

TEST_F(MapDrawTest, BuildingsUnderConstructionAreHollowInTheirKindsPalerColour) {
    drawMapAlone();
    const MapColor kinds[3] = {mapcolor::residence, mapcolor::commerce, mapcolor::industry};
    const float xs[3] = {-150, 0, 150};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const MapPoint p = toMap(frame, xs[k], 60);
        EXPECT_EQ(pixelAt(p), rgbOf(mapcolor::ground));  // the inside shows the ground
        int pale = 0, full = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx) {
                const Rgb c = pixelAt(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                pale += c == rgbOf(underConstruction(kinds[k]));
                full += c == rgbOf(kinds[k]);
            }
        }
        EXPECT_GE(pale, 8);  // an outline at least 3 pixels on a side
        EXPECT_EQ(full, 0);
    }
}

// The dart's tip side is white 8 pixels ahead of the car; 8 behind and 10 to
// either side it is not.
struct HeadingCase {
    const char* name;
    float heading;
    int dx, dy;  // forward on screen
};

class MapCarTest : public MapDrawTest, public ::testing::WithParamInterface<HeadingCase> {};

TEST_P(MapCarTest, DartPointsAlongTheHeading) {
    const HeadingCase& h = GetParam();
    placeCar(h.heading);
    drawMapAlone();
    const MapPoint c = toMap(frame, 0, 0);
    const int cx = static_cast<int>(c.x), cy = static_cast<int>(c.y);
    const Rgb white = rgbOf(mapcolor::car);
    EXPECT_EQ(pixelAt(cx + 8 * h.dx, cy + 8 * h.dy), white);
    EXPECT_NE(pixelAt(cx - 8 * h.dx, cy - 8 * h.dy), white);
    EXPECT_NE(pixelAt(cx + 10 * h.dy, cy - 10 * h.dx), white);
    EXPECT_NE(pixelAt(cx - 10 * h.dy, cy + 10 * h.dx), white);
}

void PrintTo(const HeadingCase& c, std::ostream* out) { *out << c.name; }

const HeadingCase kHeadings[] = {{"north", 0, 0, -1}, {"east", 90, 1, 0}, {"south", 180, 0, 1}, {"west", 270, -1, 0}};

INSTANTIATE_TEST_SUITE_P(Headings, MapCarTest, ::testing::ValuesIn(kHeadings),
                         [](const ::testing::TestParamInfo<HeadingCase>& info) { return info.param.name; });

// Outside the world the map shows as far out as the car: the car's dart
// where it is, and the yellow way back from it to the world's edge.
TEST_F(MapDrawTest, ACarOutsideTheWorldIsDrawnWhereItIsWithTheWayBack) {
    game.car.x = 330;
    game.car.z = -120;
    game.car.heading = 90;
    drawMapAlone();
    const MapFrame wide = mapFrameShowing(800, 600, hudTopBandBottom(600), game);
    EXPECT_GT(wide.half, 330);
    const MapPoint car = toMap(wide, 330, -120);
    EXPECT_EQ(pixelAt(static_cast<int>(car.x) + 8, static_cast<int>(car.y)), rgbOf(mapcolor::car));
    const MapPoint way = toMap(wide, 265, -120);
    int yellow = 0;
    for (int dy = -2; dy <= 2; ++dy) yellow += pixelAt(static_cast<int>(way.x), static_cast<int>(way.y) + dy) == rgbOf(mapcolor::wayBack);
    EXPECT_GT(yellow, 0) << "no way back";
    const MapPoint corner = toMap(wide, -150, -150);  // the residence, on the smaller world
    EXPECT_EQ(pixelAt(corner), rgbOf(mapcolor::residence));
}

struct LooseState {
    bool vertexArray, colorArray, scissor, blend;
    float pointSize, lineWidth;
    bool operator==(const LooseState& o) const {
        return vertexArray == o.vertexArray && colorArray == o.colorArray && scissor == o.scissor &&
               blend == o.blend && pointSize == o.pointSize && lineWidth == o.lineWidth;
    }
};

LooseState looseState() {
    LooseState s{glIsEnabled(GL_VERTEX_ARRAY) != 0, glIsEnabled(GL_COLOR_ARRAY) != 0,
                 glIsEnabled(GL_SCISSOR_TEST) != 0, glIsEnabled(GL_BLEND) != 0, 0, 0};
    glGetFloatv(GL_POINT_SIZE, &s.pointSize);
    glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
    return s;
}

TEST_F(MapDrawTest, GivesBackTheClientArraysPointSizeAndScissor) {
    const LooseState before = looseState();
    drawMapAlone();
    EXPECT_TRUE(looseState() == before);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(MapDrawTest, FrameAfterClosingTheMapIsTheFrameBeforeOpeningIt) {
    game.animationsOn = false;  // no scenery moving between the frames
    game.month = 3;
    composeFrame();
    composeFrame();
    glFinish();
    const FrameImage before = readFrame();
    screens.open = Screen::map;
    composeFrame();
    glFinish();
    const FrameImage withMap = readFrame();
    screens.open = Screen::none;
    composeFrame();
    glFinish();
    const FrameImage after = readFrame();
    ASSERT_EQ(before.rgb.size(), after.rgb.size());
    EXPECT_TRUE(before.rgb == after.rgb);
    EXPECT_FALSE(before.rgb == withMap.rgb);
}

}  // namespace
