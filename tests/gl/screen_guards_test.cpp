// What the screens draw, read back from the window: the menu's highlight
// on the chosen item and the unsaved game's item only while it is offered,
// messages stacked one per line, a message beside the open map drawn whole,
// the graph's single month, and a screenshot's rows top first at any width.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "render/graph_draw.h"
#include "render/overlay_draw.h"
#include "render/overlays.h"
#include "render/screenshot.h"
#include "support/temp_dir.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/messages.h"
#include "world/screens.h"

namespace {

int fakeNow = 0;
int fakeElapsed() { return fakeNow; }

struct Rgb {
    int r, g, b;
};
// The colours text is drawn in: a message line's, the menu's chosen item's,
// the money's line on the graph.
constexpr Rgb messageText = {255, 255, 153};
constexpr Rgb chosenText = {255, 217, 77};
constexpr Rgb money = {255, 217, 51};

bool near(const std::uint8_t* p, Rgb c) {
    return std::abs(p[0] - c.r) <= 1 && std::abs(p[1] - c.g) <= 1 && std::abs(p[2] - c.b) <= 1;
}

// The rows (counted from the top) holding a pixel of colour `c` within the
// columns [x0, x1).
std::set<int> rowsOf(const FrameImage& image, Rgb c, int x0 = 0, int x1 = 1 << 30) {
    std::set<int> rows;
    for (int y = 0; y < image.height; ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x)
            if (near(image.at(x, y), c)) rows.insert(image.height - 1 - y);
    return rows;
}

int pixelsOf(const FrameImage& image, Rgb c) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += near(image.at(x, y), c);
    return n;
}

class ScreenGuards : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        fakeNow = 1000;
        setElapsedSource(fakeElapsed);
        game.windowWidth = 800;
        game.windowHeight = 600;
        glViewport(0, 0, 800, 600);
    }
    void TearDown() override {
        setElapsedSource(nullptr);
        resetGame();
    }
    // The screens and messages alone, over black.
    static FrameImage overlays() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawOverlays();
        glFinish();
        glReadBuffer(GL_BACK);
        return readFrame();
    }
};

// Each offered item, chosen, is drawn in the chosen colour on a row of its
// own, lower than the item before it.
TEST_F(ScreenGuards, TheMenusHighlightIsDrawnOnTheChosenItem) {
    struct Menu {
        const char* name;
        bool unsaved, page;  // a page's menu: no folder, the export and the import
    };
    for (const Menu& menu : {Menu{"without the unsaved game", false, false}, Menu{"with it", true, false},
                             Menu{"a page's, with the unsaved game", true, true}}) {
        SCOPED_TRACE(menu.name);
        screens.open = Screen::menu;
        screens.unsavedAvailable = menu.unsaved;
        screens.folderOffered = !menu.page;
        screens.exportOffered = screens.importOffered = menu.page;
        std::vector<std::set<int>> rows;
        for (MenuItem item : menuOrder) {
            if (!menuOffers(item)) continue;
            screens.menuItem = item;
            rows.push_back(rowsOf(overlays(), chosenText));
        }
        // What every image holds in the chosen colour is the title's.
        std::set<int> common = rows[0];
        for (const std::set<int>& r : rows) {
            std::set<int> kept;
            std::set_intersection(common.begin(), common.end(), r.begin(), r.end(), std::inserter(kept, kept.end()));
            common = kept;
        }
        int above = -1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::set<int> own;
            std::set_difference(rows[i].begin(), rows[i].end(), common.begin(), common.end(), std::inserter(own, own.end()));
            ASSERT_FALSE(own.empty()) << "item " << i << " is not drawn as chosen";
            EXPECT_GT(*own.begin(), above) << "item " << i << " is not below the one before";
            above = *own.rbegin();
        }
    }
}

// "Continuar o jogo nao salvo" is drawn while a newer autosave waits, and
// only then.
TEST_F(ScreenGuards, TheUnsavedGamesItemIsDrawnOnlyWhileOffered) {
    screens.open = Screen::menu;
    screens.unsavedAvailable = false;
    const FrameImage without = overlays();
    screens.unsavedAvailable = true;
    const FrameImage with = overlays();
    screens.unsavedAvailable = false;
    EXPECT_TRUE(overlays().rgb == without.rgb);
    EXPECT_FALSE(with.rgb == without.rgb);
    // More white text: the item's name.
    EXPECT_GT(pixelsOf(with, {255, 255, 255}), pixelsOf(without, {255, 255, 255}));
}

// Two or three messages at once are drawn one under the other: each one's
// rows below the one before, none over another.
TEST_F(ScreenGuards, MessagesStackOnePerLine) {
    showMessage("Mensagem 1");
    const std::set<int> one = rowsOf(overlays(), messageText);
    ASSERT_FALSE(one.empty());
    const int lineRows = *one.rbegin() - *one.begin() + 1;
    showMessage("Mensagem 2");
    showMessage("Mensagem 3");
    const std::set<int> three = rowsOf(overlays(), messageText);
    ASSERT_FALSE(three.empty());
    EXPECT_GE(*three.rbegin() - *three.begin() + 1, 3 * lineRows) << "the lines overlap";
}

// The map clips its drawing to its square; a message drawn after it, beside
// the square, is drawn whole.
TEST_F(ScreenGuards, AMessageBesideTheOpenMapIsDrawnWhole) {
    showMessage("Uma mensagem longa que passa ao lado do quadrado do mapa, de ponta a ponta");
    const int alone = pixelsOf(overlays(), messageText);
    ASSERT_GT(alone, 0);
    screens.open = Screen::map;
    EXPECT_GE(pixelsOf(overlays(), messageText), alone);
}

// A history of one month shows its point, in the plot's middle column.
TEST_F(ScreenGuards, AGraphOfOneMonthDrawsItsPoint) {
    game.month = 1;
    game.year = 2012;
    recordMonthEnd();
    screens.open = Screen::graph;
    const FrameImage image = overlays();
    // The plot runs from 80 pixels inside the panel's left edge to 20 inside
    // its right one, the panel centred: its middle is 30 right of the window's.
    const int middle = 800 / 2 + 30;
    EXPECT_GE(rowsOf(image, money, middle - 3, middle + 4).size(), 5u);
}

// A screenshot holds the frame with its top row first, at a width whose
// rows are not a multiple of four bytes too.
TEST_F(ScreenGuards, AScreenshotsRowsAreTheFramesTopFirstAtAnyWidth) {
    TempDir dir;
    for (int width : {800, 799}) {
        SCOPED_TRACE(width);
        glViewport(0, 0, width, 600);
        glEnable(GL_SCISSOR_TEST);
        const struct {
            int x, y, w, h;
            float r, g, b;
        } parts[] = {{0, 0, width, 600, 0, 0, 1},         // blue below
                     {0, 300, width, 300, 1, 0, 0},       // red above
                     {width - 1, 0, 1, 600, 0, 1, 0}};    // the last column green
        for (const auto& p : parts) {
            glScissor(p.x, p.y, p.w, p.h);
            glClearColor(p.r, p.g, p.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        glFinish();
        glReadBuffer(GL_BACK);
        const std::string path = dir.file("shot.png");
        ASSERT_TRUE(saveScreenshot(path));

        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&png, path.c_str()));
        png.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
        ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr));
        ASSERT_EQ(static_cast<int>(png.width), width);
        ASSERT_EQ(png.height, 600u);
        for (int row : {0, 299, 300, 599}) {
            const std::uint8_t* line = &rgb[static_cast<std::size_t>(row) * width * 3];
            const Rgb body = row < 300 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
            EXPECT_TRUE(near(line, body)) << "row " << row;
            EXPECT_TRUE(near(line + (width - 2) * 3, body)) << "row " << row;
            EXPECT_TRUE(near(line + (width - 1) * 3, Rgb{0, 255, 0})) << "row " << row;
        }
    }
    glViewport(0, 0, 800, 600);
}

}  // namespace
