// The camera step as GL sees it: the projection matrix holds the perspective
// for the window times the view's rotation and translation, the modelview is
// left alone, and the 3D pass state (depth, lighting, overhead light) is on.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "render/camera_setup.h"
#include "render/frame_update.h"
#include "world/game_state.h"

namespace {

using Mat = double[16];  // column-major, as GL returns it

void identity(Mat m) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1 : 0;
}

void multiply(Mat a, const Mat b) {  // a = a * b
    Mat r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[col * 4 + k];
            r[col * 4 + row] = sum;
        }
    for (int i = 0; i < 16; ++i) a[i] = r[i];
}

// Perspective with a 60 degree field of view, near 1 and far 1000.
void perspective(Mat m, double aspect) {
    const double f = 1 / std::tan(60.0 / 2 * 3.14159265358979 / 180);
    identity(m);
    m[0] = f / aspect;
    m[5] = f;
    m[10] = (1000.0 + 1) / (1 - 1000.0);
    m[11] = -1;
    m[14] = 2 * 1000.0 * 1 / (1 - 1000.0);
    m[15] = 0;
}

void rotateAboutAxis(Mat m, double degrees, bool aboutX) {
    const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
    Mat r;
    identity(r);
    if (aboutX) {
        r[5] = c, r[6] = s, r[9] = -s, r[10] = c;
    } else {
        r[0] = c, r[2] = -s, r[8] = s, r[10] = c;
    }
    multiply(m, r);
}

void translate(Mat m, double x, double y, double z) {
    Mat t;
    identity(t);
    t[12] = x, t[13] = y, t[14] = z;
    multiply(m, t);
}

struct GlCameraCase {
    std::string name;
    int view;
    int width, height;
    float carX, carZ, carHeading;
    float cameraHeading, walkerX, walkerZ;
    // expected view transform
    double aspect;
    double degrees;
    bool aboutX;
    double tx, ty, tz;
};

class CameraGlTest : public ::testing::TestWithParam<GlCameraCase> {};

TEST_P(CameraGlTest, ProjectionHoldsPerspectiveTimesView) {
    const GlCameraCase& c = GetParam();
    resetGame();
    game.viewMode = c.view;
    game.windowWidth = c.width;
    game.windowHeight = c.height;
    game.car.x = c.carX;
    game.car.z = c.carZ;
    game.car.heading = c.carHeading;
    game.cameraHeading = c.cameraHeading;
    game.walkerX = c.walkerX;
    game.walkerZ = c.walkerZ;

    // Whatever an earlier pass left: texturing on, flat shading, and a
    // modelview matrix that is not the identity, selected.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(1, 2, 3);
    GLdouble modelviewBefore[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelviewBefore);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_FLAT);

    beginFrame();  // places the camera; the drawing only reads it
    setUpCamera();
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    Mat expected;
    perspective(expected, c.aspect);
    rotateAboutAxis(expected, c.degrees, c.aboutX);
    translate(expected, c.tx, c.ty, c.tz);

    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    for (int i = 0; i < 16; ++i) {
        const double tolerance = 1e-4 * std::fmax(1, std::fabs(expected[i]));
        EXPECT_NEAR(projection[i], expected[i], tolerance) << c.name << ", element " << i;
    }

    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION) << c.name;
    GLdouble modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(modelview[i], modelviewBefore[i]) << c.name;

    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << c.name;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << c.name;
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)) << c.name;
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0)) << c.name;
    GLint shade = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shade);
    EXPECT_EQ(shade, GL_SMOOTH) << c.name;
    // A direction is not moved by the translation left in the modelview.
    GLfloat light[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    EXPECT_FLOAT_EQ(light[0], 0);
    EXPECT_FLOAT_EQ(light[1], 1);
    EXPECT_FLOAT_EQ(light[2], 0);
    EXPECT_FLOAT_EQ(light[3], 0);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

INSTANTIATE_TEST_SUITE_P(
    Views, CameraGlTest,
    ::testing::Values(
        GlCameraCase{"main_pulled_in", 1, 800, 600, 0, 0, 0, 0, 0, -25, 800.0 / 600, 0, false, 0, -6, -20},
        GlCameraCase{"main_heading_90", 1, 800, 600, 5, 7, 90, 90, 10, -7, 800.0 / 600, 90, false, 10, -6, -7},
        GlCameraCase{"top_following", 2, 1024, 768, 12, -34, 0, 0, 0, 0, 1024.0 / 768, 90, true, -12, -50, 34},
        GlCameraCase{"top_fixed", 2, 800, 600, 351, 0, 0, 0, 0, 0, 800.0 / 600, 90, true, 300, -50, -300},
        GlCameraCase{"person", 3, 640, 480, 40, 40, 0, 123, 4, -5, 640.0 / 480, 123, false, 4, 0.3, -5},
        GlCameraCase{"small_snaps", 4, 800, 600, 0, 0, 30, 0, 0, -1.5f, 800.0 / 600, 30, false, 0.75, 0.3,
                     -1.5 * std::cos(30 * 3.141592 / 180)},
        GlCameraCase{"minimised_window", 1, 800, 0, 0, 0, 0, 0, 0, -15, 800, 0, false, 0, -6, -15}),
    [](const auto& info) { return info.param.name; });

}  // namespace
