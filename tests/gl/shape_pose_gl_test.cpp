// Where and how each GLUT shape of the car and the city is drawn: the matrix,
// sizes and surface colour GL holds at each shape, captured as it is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gl_capture.h"
#include "render/car_draw.h"
#include "render/frame_update.h"
#include "render/city_draw.h"
#include "world/city.h"
#include "world/game_state.h"

namespace {

using glcapture::Mat;
using glcapture::rotation;
using glcapture::ShapeDrawn;
using glcapture::translation;

struct Expected {
    ShapeKind kind;
    double size1, size2;
    Mat transform;
    std::vector<float> emission, lightDiffuse;  // empty: not checked
};

void expectShapes(const std::vector<ShapeDrawn>& drawn, const std::vector<Expected>& expected) {
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const ShapeDrawn& d = drawn[i];
        const Expected& e = expected[i];
        SCOPED_TRACE("shape " + std::to_string(i));
        EXPECT_EQ(int(d.kind), int(e.kind));
        EXPECT_FLOAT_EQ(d.size1, e.size1);
        EXPECT_FLOAT_EQ(d.size2, e.size2);
        EXPECT_TRUE(glcapture::sameWithinRounding(d.projection, e.transform)) << "the transform";
        if (!e.emission.empty()) {
            EXPECT_EQ(std::vector<float>(d.emission, d.emission + 4), e.emission);
            EXPECT_EQ(std::vector<float>(d.lightDiffuse, d.lightDiffuse + 4), e.lightDiffuse);
        }
    }
}

class ShapePose : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
    void TearDown() override {
        setShapeObserver(nullptr);
        resetGame();
    }
};

// The body is turned by heading plus side step, the wheels by heading + 90
// plus side step and spun about their own z axis; the wheels sit on the line
// across the heading alone. Each frame fades the side step by 0.4.
TEST_F(ShapePose, CarBodyAndWheels) {
    struct Case {
        int view;
        float x, z, heading, sideStep, spin;
        float y;             // the height the car is drawn at
        float sideStepAfter;
    } const cases[] = {
        {1, 0, 0, 0, 0, 0, 0, 0},
        {1, 12, -7, 30, 30, 45, 0, 29.6f},
        {1, -3, 5, 200, -30, -370, 0, -29.6f},
        {2, 250, 10, -75, 0.3f, 17, -1, -0.1f},
        {4, 1.5f, -2, 123, -0.3f, 89, -0.8f, 0.1f},
        {4, 205, 0, 90, 12, 400, -1.1f, 11.6f},
    };
    const std::vector<float> bodyEmission = {0.2f, 0.1f, 0, 1}, bodyLight = {0.6f, 0.4f, 0.1f, 1};
    const std::vector<float> wheelEmission = {0.4f, 0, 0, 1}, wheelLight = {1, 0, 0, 1};
    for (byte night : {byte(0), byte(1)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("view " + std::to_string(c.view) + ", heading " + std::to_string(c.heading) +
                         ", side step " + std::to_string(c.sideStep) + ", spin " + std::to_string(c.spin) +
                         ", night " + std::to_string(night));
            game.night = night;
            game.viewMode = c.view;
            game.car.x = c.x;
            game.car.z = c.z;
            game.car.heading = c.heading;
            game.car.sideStepAngle = c.sideStep;
            game.car.wheelSpin = c.spin;
            const bool small = c.view == 4;
            const double offset = small ? 0.1 : 1;
            const double a = c.heading * 3.141592 / 180;
            const double h = c.heading, s = c.sideStep;
            auto wheel = [&](double side) {
                return translation(c.x + side * std::cos(a) * offset, c.y, c.z + side * std::sin(a) * offset) *
                       rotation(180, 0) * rotation(h + 90 + s, 1) * rotation(c.spin, 2);
            };
            const double tube = small ? 0.02 : 0.2, ring = small ? 0.1 : 1;
            const std::vector<Expected> expected = {
                {ShapeKind::wireCone, small ? 0.1 : 1, small ? 0.3 : 3,
                 translation(c.x, c.y, c.z) * rotation(180, 0) * rotation(h + s, 1), bodyEmission, bodyLight},
                {ShapeKind::solidTorus, tube, ring, wheel(1), wheelEmission, wheelLight},
                {ShapeKind::solidTorus, tube, ring, wheel(-1), wheelEmission, wheelLight},
            };
            expectShapes(glcapture::shapesOf(drawCar), expected);
            EXPECT_FLOAT_EQ(game.car.sideStepAngle, c.sideStep) << "drawing only reads the car";
            endFrame();
            EXPECT_FLOAT_EQ(game.car.sideStepAngle, c.sideStepAfter) << "the fade of one frame";
        }
    }
}

// A tree's crown is a dodecahedron scaled (0.2, 0.3, 0.2) at height 0.2; its
// trunk a cone standing on the ground, turned 270 degrees about x so that it
// points up. A building under construction is a wire cube of edge 2 at its
// own position.
TEST_F(ShapePose, TreesAndBuildingsUnderConstruction) {
    struct Case {
        const char* what;
        float x, y, z;
        bool tree;
    } const cases[] = {
        {"tree at the origin", 0, 0, 0, true},
        {"tree away from it", 13.5f, 7, -42.25f, true},
        {"residence under construction", -6, 0.5f, 9, false},
    };
    setViewCulling(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearCity();
        if (c.tree) {
            Tree t;
            t.x = c.x;
            t.y = c.y;
            t.z = c.z;
            trees.push_back(t);
        } else {
            Building b;
            b.x = c.x;
            b.y = c.y;
            b.z = c.z;
            residences.push_back(b);
        }
        game.treeCount = static_cast<int>(trees.size());
        game.residenceCount = static_cast<int>(residences.size());
        const std::vector<ShapeDrawn> drawn = glcapture::shapesOf(drawCity);
        ASSERT_FALSE(drawn.empty());
        // The colours are the palette's; only the pose is checked here.
        if (c.tree) {
            expectShapes(drawn, {{ShapeKind::dodecahedron, 0, 0,
                                  translation(c.x, 0.2, c.z) * glcapture::scaling(0.2, 0.3, 0.2), {}, {}},
                                 {ShapeKind::solidCone, 0.1, 1, translation(c.x, -1, c.z) * rotation(270, 0), {}, {}}});
        } else {
            expectShapes(drawn, {{ShapeKind::wireCube, 2, 0, translation(c.x, c.y, c.z), {}, {}}});
        }
        if (c.tree) {
            // The cone's tip (0, 0, 1 in its own frame) ends up 1 above its base.
            const Mat& m = drawn[1].projection;
            EXPECT_NEAR(m.m[8] + m.m[12], c.x, 1e-5);
            EXPECT_NEAR(m.m[9] + m.m[13], 0, 1e-5);
            EXPECT_NEAR(m.m[10] + m.m[14], c.z, 1e-5);
        }
    }
    setViewCulling(true);
}

}  // namespace
