// Whole frames drawn into the test window and read back: the building, grid,
// moon, fog, HUD and window-size behaviour of the frame, and the replayed
// shapes against GLUT's own in a full city frame.
#include <GL/freeglut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <string>

#include "gl_capture.h"
#include "render/camera_setup.h"
#include "render/city_draw.h"
#include "presented_frame.h"
#include "render/frame.h"
#include "render/gl_buffers.h"
#include "render/glut_shapes.h"
#include "render/screenshot.h"
#include "render/textures.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

const char* const kTextureFiles[] = {"res0", "res1", "res2", "res3", "te0", "co0", "co1", "co2",
                                     "ind0", "ceu", "grama", "estrada", "lua", "noite", "Monumo"};

// Loads the textures once, if the asset folder is there (loadTextures ends
// the program on a missing file, so every file is checked first).
bool texturesLoaded() {
    static int state = -1;
    if (state < 0) {
        state = 0;
        if (chdir(VILAROTA_SOURCE_DIR) == 0) {
            bool all = true;
            for (const char* name : kTextureFiles) {
                all = all && access(("ArquivosJogo/" + std::string(name) + ".bmp").c_str(), R_OK) == 0;
            }
            if (all) {
                loadTextures();
                state = 1;
            }
        }
    }
    return state == 1;
}

struct Rgb {
    int r, g, b;
};

class RenderFrameTest : public ::testing::Test {
protected:
    // The frame never sets the material's ambient, diffuse, specular or
    // shininess; the model drawing does, and the game keeps whatever it left.
    // These pictures are computed with GL's defaults, whatever ran before.
    void SetUp() override {
        glcapture::defaultMaterial();
        texturesLoaded();
        resetGame();
        resize(800, 600);
        game.animationsOn = false;  // no models in these pictures
        game.month = 3;          // no seasonal step, no July fog
        game.walkerZ = -15;      // eye 15 behind the car, as at start-up
    }
    void TearDown() override {
        resetGame();
        resize(800, 600);
    }


    // What the window's reshape does for the frame: the size and viewport.
    static void resize(int width, int height) {
        game.windowWidth = width;
        game.windowHeight = height;
        glViewport(0, 0, width, height);
    }

    // The frame drawFrame presents, read back from the back buffer. The
    // window's front buffer can't be read under Xvfb, and the back buffer is
    // only defined once a frame has been swapped into buffers of the current
    // size, so the same state is drawn twice and the second one read.
    FrameImage frame() {
        drawFrame();
        drawFrame();
        glFinish();
        FrameImage image = readFrame();
        return image;
    }

    // Pixel at (x, y) counted from the top left, as the picture is seen.
    static Rgb pixel(const FrameImage& image, int x, int topY) {
        const std::uint8_t* p = image.at(x, image.height - 1 - topY);
        return {p[0], p[1], p[2]};
    }

    // How many pixels of the box satisfy `test`.
    static int countIn(const FrameImage& image, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) n += test(pixel(image, x, y)) ? 1 : 0;
        }
        return n;
    }

    static Building building(float x, float z, float height, int built) {
        Building b;
        b.x = x;
        b.z = z;
        b.height = height;
        b.built = built;
        return b;
    }
};

// Seen from the top view, 50 above the car at the origin: a point (x, z) on
// a roof at height 1 lands 300 / (49 tan 30) pixels per unit from the centre.
constexpr double kRoofPixelsPerUnit = 300 / (49 * 0.5773502691896258);

TEST_F(RenderFrameTest, CompletedResidenceWithoutTexturesIsDarkBlueOnItsLitRoof) {
    game.viewMode = 2;
    game.texturesOn = 0;
    residences.push_back(building(10, 0, 2, 1));
    game.residenceCount = 1;
    FrameImage image = frame();
    int cx = static_cast<int>(std::lround(400 + 10 * kRoofPixelsPerUnit));
    // Emission 0.3 + ambient 0.04 + diffuse 0.8 x 0.3 in blue; 0.04 in red and green.
    int roof = countIn(image, cx - 5, 295, cx + 5, 305, [](Rgb c) {
        return std::abs(c.r - 10) <= 1 && std::abs(c.g - 10) <= 1 && std::abs(c.b - 148) <= 1;
    });
    EXPECT_EQ(roof, 121);
}

TEST_F(RenderFrameTest, BuildingUnderConstructionIsAWireCubeOfItsKindsColour) {
    game.viewMode = 2;
    industries.push_back(building(10, 0, 2, 0));
    game.industryCount = 1;
    FrameImage image = frame();
    int cx = static_cast<int>(std::lround(400 + 10 * kRoofPixelsPerUnit));
    // The top edges face the light: olive 0.3 + 0.04 + 0.24 in red and green.
    auto olive = [](Rgb c) { return std::abs(c.r - 148) <= 2 && std::abs(c.g - 148) <= 2 && c.b <= 12; };
    EXPECT_GT(countIn(image, cx - 14, 286, cx + 14, 314, olive), 40) << "the cube's edges";
    EXPECT_EQ(countIn(image, cx - 5, 295, cx + 5, 305, olive), 0) << "the cube is hollow";
}

TEST_F(RenderFrameTest, GridIsDrawnOnlyWhileLinesAreOn) {
    // The lines lie in the grass plane and pass the depth test only where
    // their depth comes out nearer than the plane's, so the main view shows
    // them in part and the top view not at all.
    FrameImage withGrid = frame();
    game.linesOn = false;
    FrameImage without = frame();
    int changedOnGround = 0, changedInSky = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const std::uint8_t* a = withGrid.at(x, y);
            const std::uint8_t* b = without.at(x, y);
            bool changed = a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
            (y < 290 ? changedOnGround : changedInSky) += changed ? 1 : 0;  // GL rows count from the bottom
        }
    }
    EXPECT_GT(changedOnGround, 500);
    EXPECT_EQ(changedInSky, 0);
}

TEST_F(RenderFrameTest, MoonOnlyAtNight) {
    // Facing -x, the moon at drift angle 0 stands ahead; at pi it is behind.
    game.car.heading = 270;
    game.cameraHeading = 270;
    game.walkerX = -15;
    game.walkerZ = 0;
    auto moonArea = [](const FrameImage& a, const FrameImage& b) {
        int differ = 0;
        for (int y = 60; y < 130; ++y) {
            for (int x = 360; x < 440; ++x) {
                const std::uint8_t* p = a.at(x, a.height - 1 - y);
                const std::uint8_t* q = b.at(x, b.height - 1 - y);
                differ += (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) ? 1 : 0;
            }
        }
        return differ;
    };
    struct Case {
        byte night;
        bool moonSeen;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        game.night = c.night;
        game.driftAngle = 0;
        FrameImage ahead = frame();
        game.driftAngle = 3.141592f;
        FrameImage behind = frame();
        if (c.moonSeen) {
            EXPECT_GT(moonArea(ahead, behind), 1000) << "night " << int(c.night);
        } else {
            EXPECT_EQ(moonArea(ahead, behind), 0) << "night " << int(c.night);
        }
    }
}

TEST_F(RenderFrameTest, FogByNightExceptAfterTheGrassInJuly) {
    struct Case {
        byte night;
        int month;
        bool fogLeftOn;
    } cases[] = {{0, 3, false}, {1, 3, true}, {1, 7, false}, {0, 7, false}};
    for (const Case& c : cases) {
        game.night = c.night;
        game.month = c.month;
        frame();
        EXPECT_EQ(glIsEnabled(GL_FOG) == GL_TRUE, c.fogLeftOn) << "night " << int(c.night) << " month " << c.month;
        if (c.fogLeftOn) {
            float density = 0, color[4] = {1, 1, 1, 1};
            glGetFloatv(GL_FOG_DENSITY, &density);
            glGetFloatv(GL_FOG_COLOR, color);
            EXPECT_FLOAT_EQ(density, 0.005f);
            EXPECT_EQ(color[0] + color[1] + color[2], 0.0f);
        }
    }
}

TEST_F(RenderFrameTest, NightFogDarkensARoofWithItsWorldDepth) {
    // The modelview matrix is the identity, so the fog distance is measured
    // in world coordinates; this GL takes it along z.
    game.viewMode = 2;
    game.texturesOn = 0;
    game.night = 1;
    double blue[2];
    const float carZ[2] = {10, 110};
    for (int i = 0; i < 2; ++i) {
        clearCity();
        game.car.z = carZ[i];
        residences.push_back(building(10, carZ[i], 2, 1));
        game.residenceCount = 1;
        FrameImage image = frame();
        int cx = static_cast<int>(std::lround(400 + 10 * kRoofPixelsPerUnit));
        blue[i] = pixel(image, cx, 300).b;
    }
    // exp(-0.005 z) of the unfogged 148, toward the black fog colour.
    EXPECT_NEAR(blue[0], 148 * std::exp(-0.05), 3);
    EXPECT_NEAR(blue[1], 148 * std::exp(-0.55), 3);
}

// Text pixels: black by day, yellow at night.
bool isText(Rgb c, bool night) { return night ? (c.r > 200 && c.g > 200 && c.b < 60) : (c.r + c.g + c.b == 0); }

TEST_F(RenderFrameTest, HudTextLandsAtItsScaledPlaces) {
    struct Box {
        const char* what;
        int x0, y0, x1, y1;
        bool shown;
    };
    for (byte night : {byte(0), byte(1)}) {
        game.night = night;
        game.coordinatesOn = 1;
        game.countersOn = 0;
        FrameImage image = frame();
        const Box boxes[] = {
            {"money", 7, 9, 120, 23, true},        {"date", 690, 9, 790, 23, true},
            {"mode letter", 7, 54, 20, 68, true},  {"x read-out", 7, 436, 60, 450, true},
            {"counters", 7, 556, 120, 570, false}, {"empty middle", 300, 9, 600, 23, false},
        };
        for (const Box& b : boxes) {
            int n = countIn(image, b.x0, b.y0, b.x1, b.y1, [night](Rgb c) { return isText(c, night != 0); });
            if (b.shown) {
                EXPECT_GT(n, 10) << b.what << " night " << int(night);
            } else {
                EXPECT_EQ(n, 0) << b.what << " night " << int(night);
            }
        }
    }
}

TEST_F(RenderFrameTest, SmallerWindowKeepsTheLayoutIn800By600Units) {
    glutDisplayFunc([] {});  // freeglut's event pump wants one; these tests draw by themselves
    glutReshapeWindow(400, 300);
    for (int i = 0; i < 20 && glutGet(GLUT_WINDOW_WIDTH) != 400; ++i) glutMainLoopEvent();
    ASSERT_EQ(glutGet(GLUT_WINDOW_WIDTH), 400);
    resize(400, 300);
    FrameImage image = frame();
    ASSERT_EQ(image.width, 400);
    // Raster positions shrink with the window, the glyphs keep their size:
    // the money line's baseline moves from y = 22.5 to 11.25, and the date,
    // which would start at x = 345 and run past the right edge, is pulled
    // left to end 6 pixels inside it.
    auto text = [](Rgb c) { return isText(c, false); };
    EXPECT_GT(countIn(image, 300, 0, 394, 11, text), 10) << "date";
    EXPECT_EQ(countIn(image, 395, 0, 399, 30, text), 0) << "the date ends inside the window";
    EXPECT_EQ(countIn(image, 200, 0, 290, 11, text), 0) << "gap between money and date";
    EXPECT_GT(countIn(image, 3, 0, 80, 11, text), 10) << "money";
    // The backdrop still fills the top 302 of 600 units: no row of it shows
    // the grass, which starts just below.
    auto grass = [](Rgb c) { return c.r < 20 && c.g > c.b + 20; };
    EXPECT_EQ(countIn(image, 0, 30, 399, 148, grass), 0);
    EXPECT_GT(countIn(image, 0, 160, 399, 200, grass), 10000);
    glutReshapeWindow(800, 600);
    for (int i = 0; i < 20 && glutGet(GLUT_WINDOW_WIDTH) != 800; ++i) glutMainLoopEvent();
}

TEST_F(RenderFrameTest, ReplayedShapesDrawTheSameCityFrameAsGlut) {
    game.night = 0;
    for (int i = 0; i < 40; ++i) {
        residences.push_back(building(-20.0f + (i % 10) * 4, -10.0f - (i / 10) * 4, 2.0f + 2 * (i % 4), i % 3 == 0));
        Tree t;
        t.x = -19.5f + i;
        t.z = -5.0f - (i % 5);
        trees.push_back(t);
    }
    game.residenceCount = 40;
    game.treeCount = 40;
    game.car.sideStepAngle = 0;
    for (int view : {1, 4}) {
        game.viewMode = view;
        setShapeReplay(false);
        FrameImage glut = frame();
        setShapeReplay(true);
        FrameImage replayed = frame();
        ASSERT_EQ(glut.rgb.size(), replayed.rgb.size());
        EXPECT_TRUE(glut.rgb == replayed.rgb) << "view " << view;
    }
}

// OpenGL 1.1 has no buffer objects: the shapes' arrays drawn from memory
// must give the very picture the buffers give, in every view, with shapes
// drawn for the first time on either path.
TEST_F(RenderFrameTest, ShapesDrawnFromMemoryMatchBufferObjectsPixelForPixel) {
    game.night = 0;
    for (int i = 0; i < 30; ++i) {
        residences.push_back(building(-15.0f + (i % 10) * 3.5f, -8.0f - (i / 10) * 5, 3.0f + (i % 5), i % 2 == 0));
        Tree t;
        t.x = -14.5f + i;
        t.z = -4.0f - (i % 7);
        trees.push_back(t);
    }
    game.residenceCount = 30;
    game.treeCount = 30;
    game.car.sideStepAngle = 0;
    ASSERT_TRUE(bufferObjectsUsed()) << "Mesa gives buffer objects: the comparison needs both paths";
    for (int view : {1, 2, 3, 4}) {
        game.viewMode = view;
        allowBufferObjects(false);
        FrameImage fromMemory = frame();
        allowBufferObjects(true);
        FrameImage fromBuffers = frame();
        ASSERT_EQ(fromMemory.rgb.size(), fromBuffers.rgb.size());
        EXPECT_TRUE(fromMemory.rgb == fromBuffers.rgb) << "view " << view;
    }
}

TEST_F(RenderFrameTest, RoadBatchDrawsWhatTileAfterTileDraws) {
    for (int i = 0; i < 60; ++i) {
        roads.push_back(makeRoadTile(-12.0f + (i % 12) * 2.0f, -0.9f, -4.0f - (i / 12) * 2.0f, 30.0f * (i % 5)));
    }
    std::vector<std::uint8_t> pictures[2];
    for (int batched = 0; batched < 2; ++batched) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        setUpCamera();
        if (batched) {
            drawRoadTiles(roads, texRoad);
        } else {
            for (const RoadTile& tile : roads) drawRoadTile(tile, texRoad);
        }
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "both leave texturing off";
        glFinish();
        pictures[batched] = readFrame().rgb;
    }
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// Buildings of every kind, height and state, road tiles and trees in rings
// all around the car, near and beyond the far plane, dense enough that some
// straddle every edge of the picture; overlapping tiles and tiles through
// walls make depth ties that show any change in what reaches the driver.
// Leaving out what is outside the view must give exactly the picture, and
// the state, of sending every record.
TEST_F(RenderFrameTest, LeavingOutWhatIsOutsideTheViewChangesNothing) {
    // Which kinds stand in the rings near the car; the others only beyond
    // the far plane, where every record of them is left out.
    struct Layout {
        const char* name;
        bool buildingsNear, roadsNear, roadsAtAll;
    };
    const Layout layouts[] = {{"everything near", true, true, true},
                              {"roads only far away", true, false, true},
                              {"buildings only far away, no roads", false, false, false},
                              {"buildings only far away, roads near", false, true, true}};
    for (const Layout& layout : layouts) {
        residences.clear();
        industries.clear();
        commerces.clear();
        roads.clear();
        trees.clear();
        int n = 0;
        for (float distance : {3.0f, 7.0f, 16.0f, 40.0f, 998.0f, 1003.0f}) {
            for (int degrees = 0; degrees < 360; degrees += 6, ++n) {
                float sx = std::sin(degrees * 0.017453292f), sz = std::cos(degrees * 0.017453292f);
                float x = distance * sx, z = distance * sz;
                std::vector<Building>* kinds[] = {&residences, &industries, &commerces};
                float farOut = distance < 1000 ? 1003 / distance : 1;  // pushed beyond the far plane
                float bx = layout.buildingsNear ? x : x * farOut, bz = layout.buildingsNear ? z : z * farOut;
                kinds[n % 3]->push_back(building(bx, bz, 2.0f + 2 * (n / 3 % 4), n % 5 == 0 ? 0 : 1));
                float rx = layout.roadsNear ? x * 1.1f : x * farOut * 1.1f, rz = layout.roadsNear ? z * 1.1f : z * farOut * 1.1f;
                if (layout.roadsAtAll) roads.push_back(makeRoadTile(rx, -0.9f, rz, float(degrees)));
                Tree t;
                t.x = x * 0.9f;
                t.z = z * 0.9f;
                trees.push_back(t);
            }
        }
        // A close file of trees in every direction, so that for each edge
        // some tree shows no more than the top of its crown.
        for (int degrees = 0; degrees < 360; degrees += 45)
            for (float distance = 0.5f; distance < 30; distance += 0.1f) {
                Tree t;
                t.x = distance * std::sin(degrees * 0.017453292f);
                t.z = distance * std::cos(degrees * 0.017453292f);
                trees.push_back(t);
            }
        // A close file of road tiles turned half a right angle in every
        // direction, so that at each edge some tile shows no more than one
        // corner, each corner in turn. Tiles of a file that overlap lie a
        // little apart in height: coplanar ones would tie in depth.
        if (layout.roadsNear)
            for (int degrees = 0; degrees < 360; degrees += 45) {
                int step = 0;
                for (float distance = 4; distance < 30; distance += 0.1f, ++step)
                    roads.push_back(makeRoadTile(distance * std::sin(degrees * 0.017453292f), -0.903f - 0.003f * (step % 30),
                                                 distance * std::cos(degrees * 0.017453292f), 45.0f));
            }
        game.residenceCount = static_cast<int>(residences.size());
        game.industryCount = static_cast<int>(industries.size());
        game.commerceCount = static_cast<int>(commerces.size());
        game.roadCount = static_cast<int>(roads.size());
        game.treeCount = static_cast<int>(trees.size());
        game.month = 5;  // crowns coloured by parity
        for (int view : {1, 2, 3, 4}) {
            game.viewMode = view;
            std::vector<std::uint8_t> pictures[2];
            std::vector<float> stateLeft[2];
            for (int leavingOut = 0; leavingOut < 2; ++leavingOut) {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glEnable(GL_DEPTH_TEST);
                glEnable(GL_LIGHTING);
                glEnable(GL_LIGHT0);
                glNormal3f(0.6f, 0, 0.8f);
                glTexCoord2f(0.25f, 0.75f);
                setUpCamera();
                setViewCulling(leavingOut == 1);
                drawCity();
                setViewCulling(true);
                std::vector<float>& state = stateLeft[leavingOut];
                state.resize(17);
                glGetMaterialfv(GL_FRONT, GL_EMISSION, &state[0]);
                glGetLightfv(GL_LIGHT0, GL_DIFFUSE, &state[4]);
                GLint bound = 0;
                glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
                state[8] = float(bound);
                state[9] = glIsEnabled(GL_TEXTURE_2D);
                // The current normal and texture coordinate carry on into the
                // next frame's ground, which sets neither.
                glGetFloatv(GL_CURRENT_NORMAL, &state[10]);
                glGetFloatv(GL_CURRENT_TEXTURE_COORDS, &state[13]);
                glDisable(GL_LIGHTING);
                glFinish();
                pictures[leavingOut] = readFrame().rgb;
            }
            EXPECT_TRUE(pictures[0] == pictures[1]) << layout.name << ", view " << view;
            EXPECT_EQ(stateLeft[0], stateLeft[1]) << layout.name << ", view " << view << ": the state left behind";
        }
    }
}

}  // namespace
