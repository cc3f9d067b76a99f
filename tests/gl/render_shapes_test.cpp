// The cached shapes against the GLUT calls they replace: the same primitives,
// vertices and lit colours (read back through GL feedback), and the same
// pixels when whole scenes of them are rendered both ways.
#include <GL/glu.h>
#include <GL/glut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "render/glut_shapes.h"
#include "render/screenshot.h"

namespace {

using DrawCall = std::function<void()>;

struct ShapeCase {
    std::string name;
    DrawCall glut;     // the GLUT call
    DrawCall mesh;     // our geometry, every face drawn
    DrawCall replay;   // what the game draws
};

std::vector<ShapeCase> shapeCases() {
    return {
        {"tree_cone", [] { glutSolidCone(0.1, 1, 10, 10); }, [] { drawShapeMesh(solidConeMesh(0.1, 1, 10, 10)); },
         [] { drawSolidCone(0.1, 1, 10, 10); }},
        {"coarse_cone", [] { glutSolidCone(1, 2, 4, 2); }, [] { drawShapeMesh(solidConeMesh(1, 2, 4, 2)); },
         [] { drawSolidCone(1, 2, 4, 2); }},
        {"car_body", [] { glutWireCone(1, 3, 10, 10); }, [] { drawShapeMesh(wireConeMesh(1, 3, 10, 10)); },
         [] { drawWireCone(1, 3, 10, 10); }},
        {"small_car_body", [] { glutWireCone(0.1, 0.3, 10, 10); },
         [] { drawShapeMesh(wireConeMesh(0.1, 0.3, 10, 10)); }, [] { drawWireCone(0.1, 0.3, 10, 10); }},
        {"wheel", [] { glutSolidTorus(0.2, 1, 10, 10); }, [] { drawShapeMesh(solidTorusMesh(0.2, 1, 10, 10)); },
         [] { drawSolidTorus(0.2, 1, 10, 10); }},
        {"small_wheel", [] { glutSolidTorus(0.02, 0.1, 10, 10); },
         [] { drawShapeMesh(solidTorusMesh(0.02, 0.1, 10, 10)); }, [] { drawSolidTorus(0.02, 0.1, 10, 10); }},
        {"coarse_torus", [] { glutSolidTorus(0.2, 1, 4, 3); }, [] { drawShapeMesh(solidTorusMesh(0.2, 1, 4, 3)); },
         [] { drawSolidTorus(0.2, 1, 4, 3); }},
        {"crown", [] { glutSolidDodecahedron(); }, [] { drawShapeMesh(solidDodecahedronMesh()); },
         [] { drawSolidDodecahedron(); }},
        {"construction_cube", [] { glutWireCube(2); }, [] { drawShapeMesh(wireCubeMesh(2)); },
         [] { drawWireCube(2); }},
    };
}

// What one emitted vertex is made of, read back through GL feedback.
struct FedVertex {
    float x, y, z, nx, ny, nz;
};

// One feedback pass: the projection `matrix` (the modelview is the identity)
// and light 0 shining along `light` with no ambient or emission, so a
// vertex's red channel is exactly max(0, n . light). Returns x, y and red of
// every vertex of every polygon and line, in the order GL formed them.
std::vector<float> feedbackPass(const DrawCall& draw, const float matrix[16], const float light[3]) {
    const float zero[4] = {0, 0, 0, 1};
    const float one[4] = {1, 1, 1, 1};
    const float direction[4] = {light[0], light[1], light[2], 0};
    std::vector<float> buffer(1 << 18);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zero);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, one);
    glLightfv(GL_LIGHT0, GL_AMBIENT, zero);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, one);
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(matrix);
    draw();
    GLint used = glRenderMode(GL_RENDER);
    std::vector<float> out;
    for (GLint i = 0; i < used;) {
        int token = static_cast<int>(buffer[i++]);
        int count = token == GL_POLYGON_TOKEN ? static_cast<int>(buffer[i++]) : 2;
        for (int v = 0; v < count; ++v, i += 7) {
            out.insert(out.end(), {buffer[i], buffer[i + 1], buffer[i + 3]});
        }
    }
    return out;
}

// Every vertex exactly as the drawing gave it: a viewport of (-1, -1, 2, 2)
// maps the scaled coordinates onto the window without rounding, a second
// pass swaps z into x, and six lights read the normal's parts.
std::vector<FedVertex> feedbackVertices(const DrawCall& draw) {
    const float identity[16] = {0.25f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 1};
    const float zToX[16] = {0, 0, 0, 0, 0, 0.25f, 0, 0, 0.25f, 0, 0, 0, 0, 0, 0, 1};
    const float axes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    glViewport(-1, -1, 2, 2);
    std::vector<float> plain = feedbackPass(draw, identity, axes[0]);
    std::vector<float> swapped = feedbackPass(draw, zToX, axes[0]);
    std::vector<std::vector<float>> lit;
    for (const auto& axis : axes) lit.push_back(feedbackPass(draw, identity, axis));
    glViewport(0, 0, 800, 600);

    std::vector<FedVertex> out;
    for (std::size_t i = 0; i + 2 < plain.size(); i += 3) {
        out.push_back({plain[i] * 4, plain[i + 1] * 4, swapped[i] * 4, lit[0][i + 2] - lit[1][i + 2],
                       lit[2][i + 2] - lit[3][i + 2], lit[4][i + 2] - lit[5][i + 2]});
    }
    return out;
}

TEST(RenderShapesGeometry, SameVerticesAndNormalsAsGlutInTheSameOrder) {
    for (const ShapeCase& c : shapeCases()) {
        std::vector<FedVertex> expected = feedbackVertices(c.glut);
        std::vector<FedVertex> actual = feedbackVertices(c.mesh);
        ASSERT_FALSE(expected.empty()) << c.name;
        ASSERT_EQ(expected.size(), actual.size()) << c.name;
        for (std::size_t v = 0; v < expected.size(); ++v) {
            const float* e = &expected[v].x;
            const float* a = &actual[v].x;
            for (int k = 0; k < 6; ++k) {
                ASSERT_EQ(e[k], a[k]) << c.name << ", vertex " << v << ", component " << k;
            }
        }
    }
}

// A perspective scene of one shape in many positions and turns, lit from
// above like the game, with depth test and wide lines.
void renderScene(const DrawCall& draw, float scale) {
    glViewport(0, 0, 800, 600);
    glClearColor(0, 0, 0.7f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60, 800.0 / 600.0, 1, 1000);
    glRotatef(15, 1, 0, 0);
    glTranslatef(0, -3, -12);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glShadeModel(GL_SMOOTH);
    glLineWidth(2);
    const float up[4] = {0, 1, 0, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, up);
    for (int i = 0; i < 60; ++i) {
        float emission[4] = {0.1f * (i % 4), 0.2f, 0.05f * (i % 7), 1};
        float diffuse[4] = {0.6f, 0.4f + 0.01f * i, 0.1f, 1};
        glMaterialfv(GL_FRONT, GL_EMISSION, emission);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
        glPushMatrix();
        glTranslatef(-9 + (i % 10) * 2.0f, -1 + (i / 10) * 0.7f, -(i / 10) * 3.0f);
        glRotatef(37.0f * i, 0.3f, 1, 0.2f);
        glScalef(scale, scale * 1.5f, scale);
        draw();
        glPopMatrix();
    }
    glFinish();
}

int differingPixels(const FrameImage& a, const FrameImage& b) {
    int count = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) ++count;
    }
    return count;
}

TEST(RenderShapesPixels, ReplayDrawsTheSamePictureAsGlut) {
    for (const ShapeCase& c : shapeCases()) {
        float scale = c.name.find("small") != std::string::npos ? 8.0f : (c.name == "tree_cone" ? 3.0f : 0.8f);
        renderScene(c.glut, scale);
        FrameImage expected = readFrame();
        renderScene(c.replay, scale);
        FrameImage actual = readFrame();
        ASSERT_EQ(expected.rgb.size(), actual.rgb.size());
        int lit = 0;
        for (std::size_t i = 2; i < expected.rgb.size(); i += 3) lit += expected.rgb[i] != 178;
        EXPECT_GT(lit, 1000) << c.name << ": the scene should show the shapes";
        EXPECT_EQ(differingPixels(expected, actual), 0) << c.name;
    }
}

}  // namespace
