// The screens over the game in a real window: each one covers much of the
// frame, and once closed the frame is again exactly the game's own, pixel
// for pixel; so is a frame drawn after a message line has gone.
#include <GL/glut.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/clock.h"
#include "presented_frame.h"
#include "render/frame.h"
#include "render/screenshot.h"
#include "render/textures.h"
#include "models/scenery.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

int fakeNow = 0;
int fakeElapsed() { return fakeNow; }

bool texturesReady() {
    static int state = -1;
    if (state < 0) {
        state = chdir(VILAROTA_SOURCE_DIR) == 0 && access("ArquivosJogo/ceu.bmp", R_OK) == 0 ? 1 : 0;
        if (state == 1) loadTextures();
    }
    return state == 1;
}

class Overlays : public ::testing::Test {
protected:
    void SetUp() override {
        if (!texturesReady()) GTEST_SKIP() << "no assets";
        resetGame();
        fakeNow = 1000;
        setElapsedSource(fakeElapsed);
        glViewport(0, 0, 800, 600);
        game.animationsOn = false;
        game.month = 3;  // the ground keeps its colour
        game.walkerZ = -15;
        Building b;
        b.z = -20;
        b.height = 4;
        b.built = 1;
        residences.push_back(b);
        game.residenceCount = 1;
        roads.push_back(makeRoadTile(0, -0.9f, -10, 0));
        game.roadCount = 1;
        frame();  // the frame starts from the GL state the one before left
    }
    void TearDown() override {
        setElapsedSource(nullptr);
        resetGame();
    }
    static FrameImage frame() {
        composeFrame();
        glReadBuffer(GL_BACK);
        return readFrame();
    }
    static double changedShare(const FrameImage& a, const FrameImage& b) {
        if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 1;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
            changed += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
        }
        return static_cast<double>(changed) / static_cast<double>(a.rgb.size() / 3);
    }
};

TEST_F(Overlays, EachScreenCoversMuchAndLeavesTheGamesFrameExactlyOnceClosed) {
    const FrameImage own = frame();
    ASSERT_EQ(changedShare(own, frame()), 0.0) << "the frame is not still between two draws";
    for (Screen screen : {Screen::help, Screen::menu, Screen::map, Screen::graph}) {
        SCOPED_TRACE(static_cast<int>(screen));
        screens.open = screen;
        EXPECT_GT(changedShare(own, frame()), 0.15);
        screens.open = Screen::none;
        EXPECT_EQ(changedShare(own, frame()), 0.0);
    }
}

TEST_F(Overlays, AMessageIsShownForFiveSecondsAndLeavesNothingBehind) {
    const FrameImage own = frame();
    showMessage("Jogo salvo em Jogo_Salvo.pxo");
    const double shown = changedShare(own, frame());
    EXPECT_GT(shown, 0.01);
    EXPECT_LT(shown, 0.1) << "the message line is one short line";
    fakeNow += messageLifeMs;
    EXPECT_EQ(changedShare(own, frame()), 0.0);
}

// The frame drawn after the screens is the same whether or not they were
// drawn: they give back every GL setting they change.
TEST_F(Overlays, TheScreensLeaveNoGlSettingBehind) {
    const FrameImage own = frame();
    for (Screen screen : {Screen::help, Screen::menu, Screen::map, Screen::graph}) {
        screens.open = screen;
        showMessage("x");
        frame();
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_FALSE);
        clearMessages();
        screens.open = Screen::none;
    }
    EXPECT_EQ(changedShare(own, frame()), 0.0);
}

// Everything a frame's drawing could touch, as raw bytes: the game record,
// the city's collections and the scenery's paths and placed objects.
std::string stateBytes() {
    std::string bytes(reinterpret_cast<const char*>(&game), sizeof game);
    auto add = [&](const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); };
    add(residences.data(), residences.size() * sizeof(Building));
    add(commerces.data(), commerces.size() * sizeof(Building));
    add(industries.data(), industries.size() * sizeof(Building));
    add(roads.data(), roads.size() * sizeof(RoadTile));
    add(trees.data(), trees.size() * sizeof(Tree));
    for (const Dolphin* d : {&dolphin1, &dolphin2, &dolphin3, &dolphin4}) {
        const float path[7] = {d->x, d->y, d->z, d->object.x, d->object.y, d->object.z, d->object.yaw};
        add(path, sizeof path);
        add(&d->rising, sizeof d->rising);
    }
    const float plane[5] = {airplane.x, airplane.y, airplane.z, airplane.object.x, airplane.object.yaw};
    add(plane, sizeof plane);
    return bytes;
}

// Drawing only reads: with the scenery on, the car tilted by a side step, a
// new day's season due and every screen in turn, two frames drawn without
// the update leave the state byte for byte as it was.
TEST_F(Overlays, DrawingAFrameLeavesTheStateAsItWas) {
    game.animationsOn = 1;
    game.month = 1;
    game.day = 7;
    game.car.sideStepAngle = 30;
    dolphin1.y = -1;
    showMessage("x");
    for (Screen screen : {Screen::none, Screen::help, Screen::menu, Screen::map, Screen::graph}) {
        screens.open = screen;
        const std::string before = stateBytes();
        drawFrame();
        drawFrame();
        EXPECT_TRUE(stateBytes() == before) << "screen " << static_cast<int>(screen);
    }
}

}  // namespace
