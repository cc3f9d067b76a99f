// The screens over the game played with real keys: help, menu, map and graph
// cover much of the picture and give the game's own frame back when closed;
// the message line comes and goes; the menu stops the calendar; F12 saves
// what the window shows.
#include <gtest/gtest.h>
#include <png.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "keys/played_game.h"

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The rows between the HUD's top lines and the message line: the part of the
// picture that a still game keeps the same from frame to frame.
constexpr int middleTop = 70, middleBottom = 500;

// A new city on the first of March, when the ground keeps its colour from
// day to day (January's ground reddens daily).
const char* const marchSave =
    "0\n0\n0\n0\n100000000\n0\n0\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n3\n2012\n";

class Screens : public ::testing::Test {
protected:
    PlayedGame game;

    void start(const std::vector<std::string>& arguments = {}) {
        std::ofstream(game.dir.file("Jogo_Salvo.pxo")) << marchSave;
        std::string why;
        ASSERT_TRUE(startGame(game, arguments, false, why)) << why;
    }
    // Animations off, so only the HUD's date moves while the car stands in March.
    void stillPicture() {
        tapKey(game, "k");
        sleepMs(300);
    }
    // The picture once a key has taken effect: two grabs in a row the same.
    WindowPixels settledGrab() {
        WindowPixels last = grabWindow(game);
        for (int attempt = 0; attempt < 30; ++attempt) {
            sleepMs(200);
            WindowPixels now = grabWindow(game);
            if (changedShare(last, now, middleTop, middleBottom) == 0.0) return now;
            last = now;
        }
        return last;
    }
    // The picture once it has turned from `from` (changed, or back the same)
    // and settled; a loaded machine may draw a key's effect late. After ten
    // seconds, the picture as it is.
    WindowPixels grabOnce(const WindowPixels& from, bool changed) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            if ((changedShare(from, grabWindow(game), middleTop, middleBottom) > 0) == changed) break;
            sleepMs(50);
        } while (std::chrono::steady_clock::now() < deadline);
        return settledGrab();
    }
    void TearDown() override { stopGame(game); }
};

struct ScreenCase {
    const char* name;
    const char* key;
};

class EachScreen : public Screens, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(EachScreen, CoversMuchOfThePictureAndGivesItBackWhenClosed) {
    start();
    stillPicture();
    const WindowPixels before = settledGrab();
    tapKey(game, GetParam().key);
    const WindowPixels open = grabOnce(before, true);
    EXPECT_GT(changedShare(before, open, middleTop, middleBottom), 0.2);
    tapKey(game, GetParam().key);
    const WindowPixels closed = grabOnce(before, false);
    EXPECT_EQ(changedShare(before, closed, middleTop, middleBottom), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Keys, EachScreen, ::testing::Values(
    ScreenCase{"Help", "F1"}, ScreenCase{"Menu", "Escape"}, ScreenCase{"Map", "Tab"}, ScreenCase{"Graph", "F2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Grabs until `done` holds for a grab (true) or `ms` pass (false); a busy
// machine may draw late.
template <typename Done>
bool grabUntil(PlayedGame& game, int ms, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (done(grabWindow(game))) return true;
        sleepMs(100);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

TEST_F(Screens, AMessageFollowsTheSaveAndIsGoneSixSecondsLater) {
    start();
    stillPicture();
    const int height = 600;
    sleepMs(10500);  // the start hint and the start-up save's own message have gone
    WindowPixels before = grabWindow(game);
    ASSERT_TRUE(grabUntil(game, 5000, [&](const WindowPixels& now) {
        const bool still = changedShare(before, now, middleBottom, height) == 0.0;
        before = now;
        return still;
    })) << "the bottom of the picture never stood still";
    SavedHeader saved;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(game, saved, took));
    EXPECT_TRUE(grabUntil(game, 3000, [&](const WindowPixels& now) { return changedShare(before, now, middleBottom, height) > 0.05; }))
        << "no message line after s";
    sleepMs(6000);
    EXPECT_TRUE(grabUntil(game, 2000, [&](const WindowPixels& now) { return changedShare(before, now, middleBottom, height) == 0.0; }))
        << "the message stayed";
}

TEST_F(Screens, TheMenuStopsTheCalendarWithoutMakingTheTimeUpLater) {
    start();
    SavedHeader first, second;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(game, first, took));
    tapKey(game, "Escape");
    sleepMs(4000);
    tapKey(game, "Escape");
    ASSERT_TRUE(saveAndRead(game, second, took));
    EXPECT_EQ(second.month, first.month);
    EXPECT_LE(second.day - first.day, 1) << "the calendar ran on while the menu was open";
    EXPECT_GE(second.day, first.day);
}

TEST_F(Screens, TheMenuKeysNeverReachTheCity) {
    start();
    tapKey(game, "Escape");
    for (const char* key : {"q", "w", "e", "Up", "Left", "z"}) tapKey(game, key);
    tapKey(game, "Escape");
    SavedHeader saved;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(game, saved, took));
    EXPECT_EQ(saved.residences + saved.commerces + saved.industries, 0);
    EXPECT_EQ(saved.money, 100000000.0);
    EXPECT_FLOAT_EQ(saved.x, 0);
    EXPECT_FLOAT_EQ(saved.heading, 0);
}

// Sair ends the game as closing the window does, the autosave included.
TEST_F(Screens, SairEndsTheGameAndKeepsItsUnsavedWork) {
    start();
    tapKey(game, "q");
    tapKey(game, "Escape");
    tapKey(game, "Up");  // from the first item up to the last: Sair
    tapKey(game, "Return");
    EXPECT_EQ(waitForExit(game, 10000), 0) << game.printed;
    EXPECT_NE(game.printed.find("unsaved changes written to Jogo_Salvo.autosave.pxo"), std::string::npos) << game.printed;
}

// The PNG's pixels, top row first, or an empty image.
WindowPixels readPng(const std::string& path) {
    WindowPixels pixels;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_RGB;
    pixels.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.rgb.data(), 0, nullptr)) return WindowPixels{};
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    return pixels;
}

TEST_F(Screens, F12SavesWhatTheWindowShows) {
    start();
    stillPicture();
    tapKey(game, "Escape");  // the menu stops the clock: every frame is the same
    const WindowPixels shown = settledGrab();
    tapKey(game, "F12");
    ASSERT_TRUE(waitForConsole(game, ".png\n", 5000)) << game.printed;
    // The line names the picture with its folder: the name is the last part.
    const std::size_t name = game.printed.rfind("vilarota-", game.printed.find(".png\n"));
    ASSERT_NE(name, std::string::npos);
    const WindowPixels saved = readPng(game.dir.file(game.printed.substr(name, game.printed.find(".png", name) + 4 - name)));
    ASSERT_EQ(saved.width, shown.width);
    ASSERT_EQ(saved.height, shown.height);
    EXPECT_EQ(changedShare(saved, shown, 0, shown.height), 0.0);
    std::size_t lit = 0;
    for (unsigned char c : saved.rgb) lit += c != 0;
    EXPECT_GT(lit, saved.rgb.size() / 2) << "the screenshot is black";
}

// Esc, then m ("Mostrar a pasta do jogo"): the file manager's opener, found
// on PATH as xdg-open is, is started with the play folder as its one
// argument, and the message line names the folder.
TEST_F(Screens, TheMenuShowsThePlayFolderInTheFileManager) {
    TempDir bin;
    const std::string opened = bin.file("opened.txt");
    std::ofstream(bin.file("xdg-open")) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << opened << ".part'\nmv '" << opened
                                        << ".part' '" << opened << "'\n";
    chmod(bin.file("xdg-open").c_str(), 0755);
    game.environment = {"PATH=" + bin.path.string() + ":" + std::getenv("PATH")};
    start();
    stillPicture();
    tapKey(game, "Escape");
    const WindowPixels menu = settledGrab();
    tapKey(game, "m");
    for (int i = 0; i < 100 && access(opened.c_str(), F_OK) != 0; ++i) sleepMs(100);
    EXPECT_EQ(readFile(opened), std::filesystem::canonical(game.dir.path).string() + "\n");
    // The message line below the menu.
    const WindowPixels after = grabOnce(menu, true);
    EXPECT_GT(changedShare(menu, after, middleBottom, after.height), 0.0);
}

// A cut autosave continued from loads what it can; the first s must not
// replace the good save unseen: the save goes to its .bak first.
TEST_F(Screens, ContinuingADamagedAutosaveKeepsTheGoodSave) {
    // One finished residence at (5, 5) on the first of March.
    const std::string good = "0\n0\n0\n0\n100000000\n0\n1\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n3\n2012\n"
                             "5\n0\n5\n2\n1\n1000\n1000\n1000\n";
    std::ofstream(game.dir.file("Jogo_Salvo.pxo")) << good;
    std::ofstream(game.dir.file("Jogo_Salvo.autosave.pxo")) << good.substr(0, good.size() - 12);
    std::string why;
    ASSERT_TRUE(startGame(game, {"--continue"}, false, why)) << why;  // its first s
    EXPECT_TRUE(waitForConsole(game, "keeps Jogo_Salvo.pxo as it is now in Jogo_Salvo.pxo.bak", 2000)) << game.printed;
    EXPECT_EQ(readFile(game.dir.file("Jogo_Salvo.pxo.bak")), good);
}

// 300,000 finished residences stacked under the car: every tick demolishes
// one, and the frame holds them all. The game still answers the window's
// close, writes its autosave and ends, instead of catching up for minutes.
TEST_F(Screens, AnOverloadedGameStillHearsTheWindowClose) {
    std::string save = "0\n0\n0\n0\n100000000\n0\n300000\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n3\n2012\n";
    save.reserve(save.size() + 300000 * 24);
    for (int i = 0; i < 300000; ++i) save += "0\n0\n0\n2\n1\n1000\n1000\n1000\n";
    std::ofstream(game.dir.file("Jogo_Salvo.pxo")) << save;
    std::string why;
    ASSERT_TRUE(startGame(game, {}, false, why)) << why;
    tapKey(game, "q");  // the player plays (refused: the spot is taken), so the end keeps the city
    ASSERT_TRUE(waitForConsole(game, "\n\n0.000000    0.000000", 60000)) << game.printed;
    sleepMs(2000);  // its refusal tones hold the game for a second; then ticks change the city
    const auto asked = std::chrono::steady_clock::now();
    closeWindow(game);
    EXPECT_EQ(waitForExit(game, 60000), 0) << game.printed;
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    EXPECT_LT(took.count(), 15000) << "the close waited for the backlog";
    EXPECT_NE(game.printed.find("unsaved changes written to"), std::string::npos) << game.printed;
    std::printf("the overloaded game ended %lld ms after the close\n", static_cast<long long>(took.count()));
}

}  // namespace
