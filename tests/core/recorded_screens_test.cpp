// The screens as the recording render device sees them, without a display:
// a whole frame with any screen open leaves the device as a frame without
// one does, nothing is drawn over the game while no screen or message is
// up, and the map's and graph's drawing stays inside the window at the
// sizes the game supports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "platform/clock.h"
#include "render/device_recording.h"
#include "render/frame.h"
#include "render/map_layout.h"
#include "render/hud_text.h"
#include "render/overlays.h"
#include "render/textures.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

int fakeNow = 0;
int fakeElapsed() { return fakeNow; }

class RecordedScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(VILAROTA_SOURCE_DIR), 0);
        resetRecordingDevice();
        loadTextures();
        resetGame();
        fakeNow = 1000;
        setElapsedSource(fakeElapsed);
        sizeWindow(800, 600);
        Building b;
        b.z = -20;
        b.height = 4;
        b.built = 1;
        residences.push_back(b);
        game.residenceCount = 1;
        for (int m = 0; m < 14; ++m) {
            game.month = m % 12 + 1;
            game.population = 100.0 * m;
            recordMonthEnd();
        }
    }
    void TearDown() override {
        setElapsedSource(nullptr);
        screens.open = Screen::none;
        clearMessages();
        resetGame();
    }
    // What the window's reshape does for the frame: the size and viewport.
    static void sizeWindow(int width, int height) {
        game.windowWidth = width;
        game.windowHeight = height;
        rdViewport(0, 0, width, height);
    }
    // The overlay pass alone, recorded afresh.
    static void drawOverlaysAlone() {
        clearRecording();
        drawOverlays();
    }
};

const Screen kScreens[] = {Screen::help, Screen::menu, Screen::map, Screen::graph, Screen::quitProblem,
                           Screen::buildingPanel};

TEST_F(RecordedScreens, AFrameWithAnyScreenOpenLeavesTheDeviceAsAFrameWithout) {
    composeFrame();
    const DeviceState own = recordedDeviceState();
    for (Screen screen : kScreens) {
        SCOPED_TRACE(static_cast<int>(screen));
        screens.open = screen;
        showMessage("Jogo salvo em Jogo_Salvo.pxo");
        composeFrame();
        EXPECT_TRUE(recordedDeviceState() == own);
        clearMessages();
        screens.open = Screen::none;
    }
    composeFrame();
    EXPECT_TRUE(recordedDeviceState() == own);
}

TEST_F(RecordedScreens, NothingIsDrawnOverTheGameWhileNoScreenOrMessageIsUp) {
    drawOverlaysAlone();
    EXPECT_TRUE(recordedPrimitives().empty());
    EXPECT_EQ(recordedTextLines(), "");

    showMessage("Jogo salvo em Jogo_Salvo.pxo");
    drawOverlaysAlone();
    EXPECT_NE(recordedTextLines().find("Jogo salvo em Jogo_Salvo.pxo"), std::string::npos);
    fakeNow += messageLifeMs;
    drawOverlaysAlone();
    EXPECT_TRUE(recordedPrimitives().empty()) << "the message outlived its five seconds";
    EXPECT_EQ(recordedTextLines(), "");

    screens.open = Screen::menu;
    drawOverlaysAlone();
    EXPECT_NE(recordedTextLines().find("Jogo parado"), std::string::npos);
    screens.open = Screen::none;
    drawOverlaysAlone();
    EXPECT_TRUE(recordedPrimitives().empty());
}

// Every vertex and every piece of text of the map and the graph lies in the
// window, and the map's title is centred on its square.
TEST_F(RecordedScreens, TheMapAndGraphStayInsideTheWindowAtEverySize) {
    const int sizes[][2] = {{640, 400}, {800, 600}, {1024, 768}, {1920, 1080}};
    for (const auto& size : sizes) {
        for (Screen screen : {Screen::map, Screen::graph}) {
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " screen " +
                         std::to_string(static_cast<int>(screen)));
            sizeWindow(size[0], size[1]);
            screens.open = screen;
            drawOverlaysAlone();
            ASSERT_FALSE(recordedPrimitives().empty());
            for (const RecordedPrimitive& p : recordedPrimitives()) {
                for (const RecordedVertex& v : p.vertices) {
                    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
                    EXPECT_GE(v.x, 0);
                    EXPECT_LE(v.x, size[0]);
                    EXPECT_GE(v.y, 0);
                    EXPECT_LE(v.y, size[1]);
                }
            }
            for (const RecordedText& t : recordedTexts()) {
                EXPECT_GE(t.x, 0) << t.text;
                EXPECT_LE(t.x + static_cast<float>(t.width), size[0]) << t.text;
                EXPECT_GE(t.y, 0) << t.text;
                EXPECT_LE(t.y, size[1]) << t.text;
            }
        }
    }
    screens.open = Screen::map;
    sizeWindow(800, 600);
    drawOverlaysAlone();
    const MapFrame frame = mapFrameShowing(800, 600, hudTopBandBottom(600), game);
    bool titled = false;
    for (const RecordedText& t : recordedTexts()) {
        if (t.text != "Mapa - Tab fecha") continue;
        titled = true;
        EXPECT_NEAR(t.x + static_cast<float>(t.width) / 2, frame.left + frame.size / 2, 1);
    }
    EXPECT_TRUE(titled) << recordedTextLines();
}

}  // namespace
