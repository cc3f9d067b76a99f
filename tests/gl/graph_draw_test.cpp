// The graph of the city over time as the window shows it: a panel over most
// of the window with the legend's colours, every vertex finite and inside the
// window for any history, few vertices for a long one, and every GL setting
// given back afterwards.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/graph_draw.h"
#include "render/overlay_draw.h"
#include "render/screenshot.h"
#include "world/game_state.h"
#include "world/history.h"

namespace {

// Copies one month's values into the global `game` before calling recordMonthEnd, which takes no
// arguments, so every field has to be set by then.
void addMonth(int month, int year, double money, double population, int r, int c, int i) {
    game.month = month;
    game.year = year;
    game.money = money;
    game.population = population;
    game.residenceCount = r;
    game.commerceCount = c;
    game.industryCount = i;
    recordMonthEnd();
}

// Three years of a growing city.
void growingCity() {
    // Month m = 13 is February 2013 with money 62.5 million (1e8 - 39e6 + 1.5e6), population
    // 42250, and 26 residences, 13 commerces and 6 industries. The term in m % 5 makes the money
    // fall in a sawtooth instead of a straight line.
    for (int m = 0; m < 36; ++m)
        addMonth(m % 12 + 1, 2012 + m / 12, 1e8 - 3e6 * m + 5e5 * (m % 5), 250.0 * m * m, 2 * m, m, m / 2);
}

// The clear fills the whole window with the given colour, so pixels that still hold it afterwards
// are those the graph left uncovered.
void drawGraphOver(float r, float g, float b) {
    glViewport(0, 0, 800, 600);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    beginOverlay();
    drawHistoryGraph();
    endOverlay();
    glFinish();
}

// The helpers never swap buffers, so the picture just drawn is still in the back buffer.
FrameImage backBuffer() {
    glReadBuffer(GL_BACK);
    return readFrame();
}

// One step of tolerance per channel absorbs the rounding of a float colour to a byte: 0.3 of 255
// is 76.5, which may be stored as 76 or 77.
bool near(const std::uint8_t* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 1 && std::abs(p[1] - g) <= 1 && std::abs(p[2] - b) <= 1;
}

int countPixels(const FrameImage& image, int r, int g, int b) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (near(image.at(x, y), r, g, b)) ++n;
    return n;
}

// Every line and polygon vertex the drawing forms, in window pixels.
struct Fed {
    // x and y alternate, so vertex n is at 2n and 2n + 1. `lines` counts single segments, not
    // whole curves.
    std::vector<float> xy;
    int lines = 0;
};

// Draws the graph in feedback mode, where GL writes vertices to the buffer and leaves the pixels
// alone. The buffer has to be given before the mode is entered, and GL_2D makes each vertex just
// two floats, x and y in window pixels.
Fed feedbackOfGraph() {
    std::vector<float> buffer(1 << 21);
    glViewport(0, 0, 800, 600);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    beginOverlay();
    drawHistoryGraph();
    endOverlay();
    // Leaving feedback mode returns how many floats were written, or a negative number if they did
    // not fit. In that case the expectation fails, the loop below never runs and the result is
    // empty.
    GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "the feedback buffer overflowed";
    Fed fed;
    for (GLint i = 0; i < used;) {
        int token = static_cast<int>(buffer[i++]);
        int count = 0;
        if (token == GL_POLYGON_TOKEN) {
            // Only a polygon carries its vertex count, as the value right after the token; a
            // triangle is the token, 3, then six floats.
            count = static_cast<int>(buffer[i++]);
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            count = 2;
            ++fed.lines;
        } else if (token == GL_POINT_TOKEN || token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN ||
                   token == GL_COPY_PIXEL_TOKEN) {
            // These tokens carry one position, which joins the vertices to check but does not
            // count as a line.
            count = 1;
        } else {
            i += 1;  // pass-through
            continue;
        }
        for (int v = 0; v < count; ++v, i += 2) {
            fed.xy.push_back(buffer[i]);
            fed.xy.push_back(buffer[i + 1]);
        }
    }
    return fed;
}

class GraphDraw : public ::testing::Test {
protected:
    // The window size told to the game matches the 800 by 600 viewport the helpers set.
    void SetUp() override {
        resetGame();
        game.windowWidth = 800;
        game.windowHeight = 600;
    }
    void TearDown() override { resetGame(); }
};

TEST_F(GraphDraw, APanelOverMostOfTheWindowWithTheLegendsColours) {
    growingCity();
    drawGraphOver(0.3f, 0.6f, 0.9f);
    const FrameImage graph = backBuffer();
    // The background 0.3, 0.6, 0.9 is about 77, 153, 230 in bytes. Fewer than 96000 of the 480000
    // pixels may keep it, so more than four fifths must be painted over.
    const int background = countPixels(graph, 77, 153, 230);
    EXPECT_LT(background, 800 * 600 / 5) << "the panel covers most of the window";

    // The legend's swatches, and the lines, in five colours of their own.
    const struct {
        const char* name;
        int r, g, b;
    } colors[] = {{"money", 255, 217, 51},      {"population", 89, 204, 255}, {"residences", 51, 217, 51},
                  {"commerces", 64, 128, 255},  {"industries", 255, 115, 38}};
    for (const auto& c : colors) EXPECT_GE(countPixels(graph, c.r, c.g, c.b), 100) << c.name;
}

TEST_F(GraphDraw, WithoutAMonthEndTheCurrentValuesStillShow) {
    drawGraphOver(0.3f, 0.6f, 0.9f);
    const FrameImage empty = backBuffer();
    EXPECT_LT(countPixels(empty, 77, 153, 230), 800 * 600 / 5);
    // The list of current values has the three buildings' swatches.
    EXPECT_GE(countPixels(empty, 51, 217, 51), 100);
    EXPECT_GE(countPixels(empty, 255, 115, 38), 100);
    // No line is plotted.
    const Fed fed = feedbackOfGraph();
    // With no month recorded even the axes must be absent, since any segment would be counted
    // here.
    EXPECT_EQ(fed.lines, 0);
}

TEST_F(GraphDraw, EveryVertexIsFiniteAndInsideTheWindowForAnyHistory) {
    const struct {
        const char* name;
        void (*fill)();
        int mostLines;
    } cases[] = {
        {"one month", [] { addMonth(2, 2012, 1e8, 0, 0, 0, 0); }, 100},
        {"all equal", [] { for (int m = 0; m < 50; ++m) addMonth(m % 12 + 1, 2012, 5, 5, 5, 5, 5); }, 400},
        {"negative money", [] { for (int m = 0; m < 50; ++m) addMonth(m % 12 + 1, 2012, -1e6 * m, m, m, 0, 0); }, 400},
        {"huge values",
         [] {
             // Money reaches both DBL_MAX and -DBL_MAX, whose difference overflows to infinity, so
             // scaling by a plain maximum minus minimum would break down here. The tiny 1e-300 and
             // the largest 32-bit int go in as well.
             const double v[] = {1e300, -1e300, DBL_MAX, -DBL_MAX, 0, 1e-300};
             for (int m = 0; m < 6; ++m) addMonth(m + 1, 2012, v[m], std::fabs(v[m]), 2147483647, 0, m);
         },
         400},
        {"a hundred thousand months",
         [] {
             for (int m = 0; m < 100000; ++m)
                 addMonth(m % 12 + 1, 2012 + m / 12, std::sin(m * 0.01) * 1e9, m * 3.0, m / 10, m / 20, m / 30);
         },
         // two points per pixel column for each of five lines, and the axes
         5 * (2 * 760 + 2) + 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases write to the same global `game`, so it is reset before each fill.
        resetGame();
        c.fill();
        const Fed fed = feedbackOfGraph();
        EXPECT_GT(fed.lines, 0);
        // For the longest history the limit is 5 * 1522 + 200 = 7810 segments, while joining every
        // month of 100000 in five lines would take nearly 500000. The graph must therefore thin
        // out its points.
        EXPECT_LE(fed.lines, c.mostLines);
        for (std::size_t i = 0; i < fed.xy.size(); i += 2) {
            // ASSERT stops at the first bad vertex, so a broken drawing does not report thousands
            // of them.
            ASSERT_TRUE(std::isfinite(fed.xy[i]) && std::isfinite(fed.xy[i + 1])) << "vertex " << i / 2;
            ASSERT_TRUE(fed.xy[i] >= 0 && fed.xy[i] <= 800 && fed.xy[i + 1] >= 0 && fed.xy[i + 1] <= 600)
                << "vertex " << i / 2 << " at " << fed.xy[i] << ", " << fed.xy[i + 1];
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// A small 3D picture that takes its colour, line width, matrices and depth
// test from whatever GL holds: drawn before and after the graph, it must come
// out the same.
void sceneFromCurrentState() {
    // The triangle lies in the plane z = -0.625x and the line follows z = 0.9x, so they cross at x
    // = 0. With the depth test on, part of the line is hidden behind the triangle, and losing that
    // setting changes the picture.
    glClearColor(0.1f, 0.2f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_TRIANGLES);
    glVertex3f(-0.8f, -0.8f, 0.5f);
    glVertex3f(0.8f, -0.8f, -0.5f);
    glVertex3f(0, 0.8f, 0);
    glEnd();
    glBegin(GL_LINES);
    glVertex3f(-1, 0, -0.9f);
    glVertex3f(1, 0.2f, 0.9f);
    glEnd();
    glFinish();
}

TEST_F(GraphDraw, AFrameDrawnAfterTheGraphIsTheSameAsBefore) {
    growingCity();
    // These settings differ from GL's defaults on purpose: a graph that put back defaults, such as
    // a line width of 1 or an identity matrix, would alter the second picture.
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.5, 1.5, -1.2, 1.2, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(20, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glLineWidth(5);
    glColor4f(0.9f, 0.4f, 0.1f, 1);

    sceneFromCurrentState();
    const FrameImage before = backBuffer();
    beginOverlay();
    drawHistoryGraph();
    endOverlay();
    sceneFromCurrentState();
    const FrameImage after = backBuffer();
    EXPECT_TRUE(before.rgb == after.rgb);

    // The matrix mode leaves no trace in the pixels, so it has to be asked of GL; the line width
    // is confirmed exactly in the same way.
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 5);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    // The GL context outlives this test, so the depth test and line width are put back for the
    // tests that follow.
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1);
}

}  // namespace
