// The HUD and the screens over the game at the smallest, the design's and a
// large window (drawn into a framebuffer object of that size): the HUD's text
// boxes lie inside the window and apart from each other, no screen draws over
// the HUD's top lines and the read-outs low on the left stay readable over
// every screen, and nothing reaches past the window's edges, where a panel or
// a message line would be cut.
#include <GL/freeglut.h>
#include <GL/glext.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "render/frame.h"
#include "render/hud_text.h"
#include "render/screenshot.h"
#include "render/textures.h"
#include "world/city.h"
#include "world/game_speed.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

// Time stands still at the value SetUp gives, so frames drawn one after another do not differ
// through the clock.
int fakeNow = 0;
int fakeElapsed() { return fakeNow; }

// Tries once per process and remembers the answer: -1 is not tried yet, 0 no assets, 1 loaded. The
// change of directory comes first because the asset path is relative, and it stays in force
// afterwards.
bool texturesReady() {
    static int state = -1;
    if (state < 0) {
        state = chdir(VILAROTA_SOURCE_DIR) == 0 && access("ArquivosJogo/ceu.bmp", R_OK) == 0 ? 1 : 0;
        if (state == 1) loadTextures();
    }
    return state == 1;
}

// F appears only as the return type, so the caller must name it, and it must match the real
// signature because the cast checks nothing.
template <typename F>
F glFunction(const char* name) {
    return reinterpret_cast<F>(glutGetProcAddress(name));
}

// A colour and depth target of the given size, bound while it lives.
struct Target {
    GLuint frame = 0, colour = 0, depth = 0;
    bool ok = false;
    Target(int width, int height) {
        auto genFrames = glFunction<PFNGLGENFRAMEBUFFERSEXTPROC>("glGenFramebuffersEXT");
        auto bindFrame = glFunction<PFNGLBINDFRAMEBUFFEREXTPROC>("glBindFramebufferEXT");
        auto genBuffers = glFunction<PFNGLGENRENDERBUFFERSEXTPROC>("glGenRenderbuffersEXT");
        auto bindBuffer = glFunction<PFNGLBINDRENDERBUFFEREXTPROC>("glBindRenderbufferEXT");
        auto storage = glFunction<PFNGLRENDERBUFFERSTORAGEEXTPROC>("glRenderbufferStorageEXT");
        auto attach = glFunction<PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC>("glFramebufferRenderbufferEXT");
        auto status = glFunction<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>("glCheckFramebufferStatusEXT");
        if (!genFrames || !bindFrame || !genBuffers || !bindBuffer || !storage || !attach || !status) return;
        genFrames(1, &frame);
        // Attaching acts on the framebuffer bound at the time, and storage on the renderbuffer
        // bound at the time, so each bind has to come before the calls that rely on it.
        bindFrame(GL_FRAMEBUFFER_EXT, frame);
        genBuffers(1, &colour);
        bindBuffer(GL_RENDERBUFFER_EXT, colour);
        storage(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
        attach(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, colour);
        genBuffers(1, &depth);
        bindBuffer(GL_RENDERBUFFER_EXT, depth);
        storage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
        attach(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
        // Completeness is asked only once both attachments are in place; `ok` is the test's sign
        // that the driver accepted them.
        ok = status(GL_FRAMEBUFFER_EXT) == GL_FRAMEBUFFER_COMPLETE_EXT;
        // A framebuffer object has no back buffer, so reading and drawing name its colour
        // attachment instead.
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
        glDrawBuffer(GL_COLOR_ATTACHMENT0_EXT);
    }
    // The window's framebuffer is bound again first, because GL_BACK is valid only there. The
    // viewport does not belong to the framebuffer object, so it is reset by hand for later tests.
    ~Target() {
        glFunction<PFNGLBINDFRAMEBUFFEREXTPROC>("glBindFramebufferEXT")(GL_FRAMEBUFFER_EXT, 0);
        glFunction<PFNGLDELETERENDERBUFFERSEXTPROC>("glDeleteRenderbuffersEXT")(1, &colour);
        glFunction<PFNGLDELETERENDERBUFFERSEXTPROC>("glDeleteRenderbuffersEXT")(1, &depth);
        glFunction<PFNGLDELETEFRAMEBUFFERSEXTPROC>("glDeleteFramebuffersEXT")(1, &frame);
        glReadBuffer(GL_BACK);
        glDrawBuffer(GL_BACK);
        glViewport(0, 0, 800, 600);
    }
};

int hudWidth(const std::string& text) {
    return glutBitmapLength(GLUT_BITMAP_HELVETICA_18, reinterpret_cast<const unsigned char*>(text.c_str()));
}

// A text box in window pixels, y down.
struct Box {
    int x0, y0, x1, y1;
};

// Line positions are in units of an 800 by 600 design and are stretched to the window, while the
// bitmap font keeps its pixel size. At 1920 by 1080 the factors are 2.4 across and 1.8 down, yet
// each box stays 18 pixels high. The y of a line is its baseline, hence 14 above and 4 below.
std::vector<Box> hudBoxes(int width, int height) {
    std::vector<HudLine> lines = hudLines(game, game.car.x, game.car.z, game.car.heading, gameSpeed());
    fitHudLines(lines, width, height, hudWidth);
    std::vector<Box> boxes;
    for (const HudLine& l : lines) {
        const int x = static_cast<int>(l.x * hudScale * static_cast<float>(width) / 800);
        const int y = static_cast<int>(l.y * hudScale * static_cast<float>(height) / 600);
        boxes.push_back({x, y - 14, x + hudWidth(l.text), y + 4});  // Helvetica 18: 14 up, 4 down
    }
    return boxes;
}

struct Size {
    int width, height;
};

class Layout : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, while TearDown still runs.
        if (!texturesReady()) GTEST_SKIP() << "no assets";
        resetGame();
        fakeNow = 1000;
        // A fixed clock and animations switched off serve the comparisons of whole frames, which
        // need two draws of the same state to agree in every pixel.
        setElapsedSource(fakeElapsed);
        game.animationsOn = false;
        game.month = 10;
        game.day = 18;  // the widest date
        // hudBoxes passes gameSpeed() to hudLines, so the raised speed is part of the text being
        // measured, as is the state set below.
        raiseGameSpeed();
        raiseGameSpeed();
        game.messageOn = 1;
        game.money = 123456789012.0;
        Building b;
        b.z = -5;
        b.built = 1;
        residences.push_back(b);
        game.residenceCount = 1;
        // Gives the graph screen fourteen month ends to plot, with the population going from 0.75
        // to 13000.75.
        for (int m = 0; m < 14; ++m) {
            game.population = 1000 * m + 0.75;
            recordMonthEnd();
        }
    }
    void TearDown() override {
        setElapsedSource(nullptr);
        resetGame();
    }
    // Nothing is swapped, so the picture is read from the framebuffer bound at the time, which in
    // the test is its Target.
    FrameImage frame() {
        composeFrame();
        glFinish();
        return readFrame();
    }
};

// Whether the pixels inside `box` (y down) are the same in both images.
bool sameIn(const FrameImage& a, const FrameImage& b, const Box& box) {
    // The box is clipped to the image, so one lying wholly outside compares no pixels and counts
    // as the same.
    for (int y = std::max(0, box.y0); y < std::min(a.height, box.y1); ++y) {
        for (int x = std::max(0, box.x0); x < std::min(a.width, box.x1); ++x) {
            // Boxes count rows from the top and the image from the bottom: in a height of 600, y =
            // 0 is row 599.
            const int row = a.height - 1 - y;
            if (!std::equal(a.at(x, row), a.at(x, row) + 3, b.at(x, row))) return false;
        }
    }
    return true;
}

TEST_P(Layout, TheHudFitsAndNoScreenCoversItOrLeavesTheWindow) {
    const Size s = GetParam();
    // The target must outlive every frame below, since its destructor binds the window again. The
    // viewport and the game's window size are then both set to the target's size.
    Target target(s.width, s.height);
    ASSERT_TRUE(target.ok) << "no framebuffer object";
    glViewport(0, 0, s.width, s.height);
    game.windowWidth = s.width;
    game.windowHeight = s.height;

    for (bool readOuts : {false, true}) {
        game.coordinatesOn = game.countersOn = readOuts ? 1 : 0;
        const std::vector<Box> boxes = hudBoxes(s.width, s.height);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GE(boxes[i].x0, 0);
            EXPECT_GE(boxes[i].y0, 0);
            EXPECT_LE(boxes[i].x1, s.width) << "cut at the right";
            EXPECT_LE(boxes[i].y1, s.height);
            // Each pair is compared once. Boxes that only share an edge count as apart, because x1
            // and y1 are exclusive.
            for (std::size_t j = 0; j < i; ++j) {
                const bool apart = boxes[i].x1 <= boxes[j].x0 || boxes[j].x1 <= boxes[i].x0 ||
                                   boxes[i].y1 <= boxes[j].y0 || boxes[j].y1 <= boxes[i].y0;
                EXPECT_TRUE(apart) << "over line " << j;
            }
        }
    }

    // The loop above ends with the read-outs on, so they go off before the reference is taken. The
    // first frame is thrown away, and the next two must match; otherwise a later difference could
    // not be blamed on a screen.
    game.coordinatesOn = game.countersOn = 0;
    frame();  // a frame starts from the GL state the one before left
    const FrameImage own = frame();
    ASSERT_TRUE(sameIn(own, frame(), {0, 0, s.width, s.height})) << "the frame is not still between two draws";
    const std::vector<Box> hud = hudBoxes(s.width, s.height);
    // Strips two pixels wide along the top, bottom, left and right, with y down.
    const Box edges[4] = {{0, 0, s.width, 2}, {0, s.height - 2, s.width, s.height}, {0, 0, 2, s.height},
                          {s.width - 2, 0, s.width, s.height}};
    struct Open {
        Screen screen;
        int page;
        bool touchesEdges;  // the map dims the whole window below the HUD
    } opens[] = {{Screen::help, 0, false}, {Screen::help, 1, false}, {Screen::help, 2, false},
                 {Screen::help, 3, false}, {Screen::menu, 0, false},
                 {Screen::map, 0, true},   {Screen::graph, 0, false}, {Screen::buildingPanel, 0, false}};
    // Each screen is compared with the plain frame: the HUD boxes must be unchanged, and so must
    // the edge strips except for the map.
    for (const Open& o : opens) {
        SCOPED_TRACE(std::to_string(static_cast<int>(o.screen)) + " page " + std::to_string(o.page));
        screens.open = o.screen;
        screens.helpPage = o.page;
        const FrameImage shown = frame();
        for (const Box& b : hud) EXPECT_TRUE(sameIn(own, shown, b)) << "a panel covers the HUD";
        if (!o.touchesEdges) {
            for (const Box& e : edges) EXPECT_TRUE(sameIn(own, shown, e)) << "drawn to the window's edge";
        }
        // Without this, a screen that drew nothing would pass the checks above.
        EXPECT_FALSE(sameIn(own, shown, {0, 0, s.width, s.height})) << "nothing drawn";
    }
    // The read-outs low on the left are written again, white, over every screen.
    game.coordinatesOn = game.countersOn = 1;
    // Here a comparison with the plain frame would not do, since that one was drawn without
    // read-outs; white pixels are counted instead.
    for (const Open& o : opens) {
        SCOPED_TRACE("read-outs over " + std::to_string(static_cast<int>(o.screen)));
        screens.open = o.screen;
        screens.helpPage = o.page;
        const FrameImage shown = frame();
        for (const Box& b : hudBoxes(s.width, s.height)) {
            // Keeps only boxes that start in the lower half, which at a height of 400 means y0 of
            // 200 or more.
            if (b.y0 < s.height / 2) continue;
            int white = 0;
            for (int y = std::max(0, b.y0); y < std::min(s.height, b.y1); ++y) {
                for (int x = std::max(0, b.x0); x < std::min(s.width, b.x1); ++x) {
                    const std::uint8_t* c = shown.at(x, s.height - 1 - y);
                    // Each comparison gives 0 or 1, so a pixel adds one when all three channels
                    // are above 230. More than ten such pixels count as a readable line.
                    white += c[0] > 230 && c[1] > 230 && c[2] > 230;
                }
            }
            EXPECT_GT(white, 10) << "a read-out hidden at " << b.x0 << "," << b.y0;
        }
    }
    // Puts back the state the reference frame was drawn in, so the message is the only intended
    // difference.
    game.coordinatesOn = game.countersOn = 0;
    screens.open = Screen::none;
    // A long text, to put the width of the message line to the test, above all in the 640 pixel
    // window.
    showMessage("Ha um jogo nao salvo mais novo que o salvo (Jogo_Salvo.autosave.pxo): Esc e \"Continuar o jogo nao salvo\"");
    const FrameImage said = frame();
    for (const Box& e : edges) EXPECT_TRUE(sameIn(own, said, e)) << "the message line runs out of the window";
    for (const Box& b : hud) EXPECT_TRUE(sameIn(own, said, b)) << "the message line covers the HUD";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Layout, ::testing::Values(Size{640, 400}, Size{800, 600}, Size{1920, 1080}),
                         [](const auto& info) {
                             // Names each run by its size, such as 640x400; GoogleTest allows only
                             // letters, digits and underscores in such names.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
