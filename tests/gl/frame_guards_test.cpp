// The frame's colours, layout and drawing order as GL receives them: the
// clear colours and the sky backdrop, the floor and grass planes, the order
// of the city's collections, the roads' surface and texture, the wall and
// roof of each kind and height, and the moon's place, texture and sphere.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gl_capture.h"
#include "render/city_draw.h"
#include "presented_frame.h"
#include "render/frame.h"
#include "render/screenshot.h"
#include "render/textures.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

using glcapture::FedPrimitive;
using glcapture::StandInTextures;

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb rgbOf(const unsigned char* c) { return {c[0], c[1], c[2]}; }

// Equal within one step of rounding on each channel.
::testing::AssertionResult closeTo(const Rgb& actual, const Rgb& expected) {
    if (std::abs(actual.r - expected.r) <= 1 && std::abs(actual.g - expected.g) <= 1 &&
        std::abs(actual.b - expected.b) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " where " << expected << " was expected";
}

// Pixel (x, y) of the back buffer, y counted from the top as the picture is seen.
Rgb pixelAt(int x, int topY) {
    unsigned char p[3] = {0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, 600 - 1 - topY, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    return rgbOf(p);
}

Building building(float x, float z, float height, int built = 1) {
    Building b;
    b.x = x;
    b.z = z;
    b.height = height;
    b.built = built;
    return b;
}

class FrameGuards : public ::testing::Test {
protected:
    StandInTextures textures;

    void SetUp() override {
        glcapture::defaultMaterial();
        resetGame();
        glViewport(0, 0, 800, 600);
        game.animationsOn = false;  // no models in these pictures
        game.month = 3;          // no seasonal step, no July fog
        game.walkerZ = -15;      // eye 15 behind the car, as at start-up
    }
    void TearDown() override {
        setShapeObserver(nullptr);
        glViewport(0, 0, 800, 600);
        resetGame();
    }

    // The frame as drawFrame presents it, in the back buffer: the back
    // buffer is only defined once a frame has been swapped, so draw twice.
    static void frame() {
        drawFrame();
        drawFrame();
        glFinish();
    }

    // Orthographic look at the 8 by 6 units around the origin, from the
    // front (along -z) or from above (along -y), with the 3D pass's light.
    static void lookAtOrigin(bool fromAbove) {
        glViewport(0, 0, 800, 600);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-4, 4, -3, 3, -20, 20);
        if (fromAbove) glRotatef(90, 1, 0, 0);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_FOG);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const float down[4] = {0, 1, 0, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, down);
    }

    // Counters equal to the collections' sizes.
    static void countCity() {
        game.residenceCount = static_cast<int>(residences.size());
        game.industryCount = static_cast<int>(industries.size());
        game.commerceCount = static_cast<int>(commerces.size());
        game.roadCount = static_cast<int>(roads.size());
        game.treeCount = static_cast<int>(trees.size());
    }
};

// The backdrop is the sky texture times the colour (0, 1, 1); it covers the
// layout's rows 0 to 301 and the clear colour shows just below, where the
// main view at the origin looks past the floor's far edge.
TEST_F(FrameGuards, ClearColourAndSkyBackdropByDayAndNight) {
    struct Case {
        byte night;
        const TextureId& sky;
        int clearBlue;
    } cases[] = {{0, texSky, 178}, {1, texNight, 18}};
    for (const Case& c : cases) {
        game.night = c.night;
        frame();
        const unsigned char* texel = textures.colorOf(c.sky);
        const Rgb sky{0, texel[1], texel[2]};
        SCOPED_TRACE("night " + std::to_string(c.night));
        EXPECT_EQ(pixelAt(600, 150), sky);
        EXPECT_EQ(pixelAt(600, 301), sky) << "the backdrop's last row";
        const Rgb clear = pixelAt(600, 302);
        EXPECT_EQ(clear.r, 0);
        EXPECT_EQ(clear.g, 0);
        EXPECT_NEAR(clear.b, c.clearBlue, 1) << "the clear colour, right below the backdrop";
    }
}

// The floor (y -1.1, 800 wide, no texture) comes first, then the grass
// plane at -1 with its texture repeated 100 times.
TEST_F(FrameGuards, FloorBelowTheGrassPlane) {
    struct Case {
        const char* what;
        float y;
        float halfSide;
        float sMax;
    } cases[] = {{"floor", -1.1f, 400, 0}, {"grass", -1, 200, 100}};
    game.linesOn = false;
    glTexCoord2f(0, 0);
    std::vector<FedPrimitive> drawn = glcapture::feedbackOf([] { drawGround(texGrass); }, 1000);
    // Each quad reaches feedback as the two triangles GL splits it into.
    ASSERT_EQ(drawn.size(), 4u);
    for (int quad = 0; quad < 2; ++quad) {
        const Case& c = cases[quad];
        float sMax = 0;
        for (const FedPrimitive* half : {&drawn[2 * quad], &drawn[2 * quad + 1]}) {
            for (const glcapture::FedVertex& v : half->vertices) {
                EXPECT_NEAR(v.y, c.y, 0.01) << c.what;  // window coordinates are snapped to a fine grid
                EXPECT_NEAR(std::fabs(v.x), c.halfSide, 1e-2) << c.what;
                EXPECT_NEAR(std::fabs(v.z), c.halfSide, 1e-2) << c.what;
                sMax = std::fmax(sMax, v.s);
            }
        }
        EXPECT_EQ(sMax, c.sMax) << c.what;
    }
}

// One record of each collection, each kind in its own stretch of x: what GL
// forms must come kind by kind in the order residences, industries,
// commerces, roads, trees.
TEST_F(FrameGuards, CityCollectionsAreDrawnInTheirOrder) {
    struct Stretch {
        const char* what;
        float x;
    } const stretches[] = {{"residences", -40}, {"industries", -20}, {"commerces", 0}, {"roads", 20}, {"trees", 40}};
    for (int i = 0; i < 2; ++i) {
        residences.push_back(building(-40, -5.0f * i, 2));
        industries.push_back(building(-20, -5.0f * i, 4));
        commerces.push_back(building(0, -5.0f * i, 6, i));  // one under construction
        roads.push_back(makeRoadTile(20, -0.9f, -5.0f * i, 30));
        Tree t;
        t.x = 40;
        t.z = -5.0f * i;
        trees.push_back(t);
    }
    countCity();
    game.texturesOn = 0;
    std::vector<FedPrimitive> drawn = glcapture::feedbackOf(drawCity, 100);
    std::vector<std::string> order;
    for (const FedPrimitive& p : drawn) {
        const float x = p.vertices[0].x;
        for (const Stretch& s : stretches) {
            if (std::fabs(x - s.x) < 5 && (order.empty() || order.back() != s.what)) order.push_back(s.what);
        }
    }
    const std::vector<std::string> expected = {"residences", "industries", "commerces", "roads", "trees"};
    EXPECT_EQ(order, expected);
}

// A road shows its own texture at full brightness whatever the switch and
// the time of day: white emission, a black light, texturing on while drawn.
TEST_F(FrameGuards, RoadsAreTexturedWithWhiteEmissionAndBlackLight) {
    struct Case {
        int texturesOn;
        byte night;
    } cases[] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
    roads.push_back(makeRoadTile(0, -0.9f, 0, 0));
    countCity();
    for (const Case& c : cases) {
        SCOPED_TRACE("textures " + std::to_string(c.texturesOn) + ", night " + std::to_string(c.night));
        game.texturesOn = c.texturesOn;
        game.night = c.night;
        lookAtOrigin(true);
        drawCity();
        glFinish();
        const unsigned char* texel = textures.colorOf(texRoad);
        EXPECT_EQ(pixelAt(400, 300), rgbOf(texel));
        float emission[4], light[4];
        glGetMaterialfv(GL_FRONT, GL_EMISSION, emission);
        glGetLightfv(GL_LIGHT0, GL_DIFFUSE, light);
        EXPECT_EQ(std::vector<float>(emission, emission + 4), std::vector<float>({1, 1, 1, 1}));
        EXPECT_EQ(std::vector<float>(light, light + 4), std::vector<float>({0, 0, 0, 1}));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "roads leave texturing off";
    }
}

// By day a textured wall shows its texture unchanged (white emission) and so
// does a textured roof; a light roof lit from above is white, a dark one
// 0.3 + 0.04 + 0.8 x 0.3 grey.
TEST_F(FrameGuards, WallAndRoofTexturesByKindAndHeight) {
    const Rgb white{255, 255, 255}, darkGrey{148, 148, 148};
    struct Case {
        BuildingKind kind;
        float height;
        const TextureId& walls;
        const TextureId* roofTexture;  // null: a plain roof of `roof`
        Rgb roof;
    } const cases[] = {
        {BuildingKind::residence, 2, texRes0, &texRoof, {}},
        {BuildingKind::residence, 4, texRes1, nullptr, white},
        {BuildingKind::residence, 6, texRes2, nullptr, darkGrey},
        {BuildingKind::residence, 8, texRes3, nullptr, white},
        {BuildingKind::industry, 2, texInd0, nullptr, darkGrey},
        {BuildingKind::industry, 4, texInd0, nullptr, darkGrey},
        {BuildingKind::commerce, 2, texCom0, &texRoof, {}},
        {BuildingKind::commerce, 4, texCom1, nullptr, white},
        {BuildingKind::commerce, 6, texCom2, nullptr, darkGrey},
    };
    const char* const kinds[] = {"residence", "industry", "commerce"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kinds[int(c.kind)]) + " of height " + std::to_string(int(c.height)));
        clearCity();
        std::vector<Building>& list = c.kind == BuildingKind::residence  ? residences
                                      : c.kind == BuildingKind::industry ? industries
                                                                         : commerces;
        list.push_back(building(0, 0, c.height));
        countCity();
        lookAtOrigin(false);
        drawCity();
        glFinish();
        EXPECT_TRUE(closeTo(pixelAt(400, 300), rgbOf(textures.colorOf(c.walls)))) << "the front wall";
        lookAtOrigin(true);
        drawCity();
        glFinish();
        const Rgb roof = c.roofTexture ? rgbOf(textures.colorOf(*c.roofTexture)) : c.roof;
        EXPECT_TRUE(closeTo(pixelAt(400, 300), roof)) << "the roof";
    }
}

// The moon stands on a circle of radius 500 at height 200, at
// (-500 cos d, 200, 500 sin d) for the drift angle d, whatever its spin.
// Its texture follows the message switch; with textures off the sphere
// carries no texture coordinates of its own (the current one stays).
TEST_F(FrameGuards, MoonPlaceTextureAndSphere) {
    struct Case {
        float drift, orbit;
        int messageOn, texturesOn;
        const TextureId& texture;
    } const cases[] = {
        {0, 0, 0, 1, texMoon},
        {0.7f, 25, 1, 1, texMessageMoon},
        {-2.5f, 300, 0, 0, texMoon},
        {2.0f, 90, 1, 0, texMessageMoon},
    };
    game.night = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("drift " + std::to_string(c.drift) + ", message " + std::to_string(c.messageOn) +
                     ", textures " + std::to_string(c.texturesOn));
        game.driftAngle = c.drift;
        game.orbitAngle = c.orbit;
        game.messageOn = c.messageOn;
        game.texturesOn = c.texturesOn;
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexCoord2f(0.25f, 0.75f);
        std::vector<FedPrimitive> drawn = glcapture::feedbackOf(drawMoon, 1000);
        ASSERT_FALSE(drawn.empty());
        float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
        bool ownCoordinates = false;
        for (const FedPrimitive& p : drawn) {
            for (const glcapture::FedVertex& v : p.vertices) {
                const float at[3] = {v.x, v.y, v.z};
                for (int k = 0; k < 3; ++k) low[k] = std::fmin(low[k], at[k]), high[k] = std::fmax(high[k], at[k]);
                ownCoordinates = ownCoordinates || v.s != 0.25f || v.t != 0.75f;
            }
        }
        const double d = c.drift;
        const double centre[3] = {-500 * std::cos(d), 200, 500 * std::sin(d)};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR((low[k] + high[k]) / 2, centre[k], 0.05) << "centre, axis " << k;
            EXPECT_NEAR(high[k] - low[k], 60, 1) << "diameter, axis " << k;
        }
        EXPECT_EQ(ownCoordinates, c.texturesOn == 1);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<TextureId>(bound), c.texture);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << "texturing stays on after the moon";
        glDisable(GL_TEXTURE_2D);
    }
}

}  // namespace
