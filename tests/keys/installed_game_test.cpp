// The game as installed by `cmake --install` into a fresh prefix: every file
// in its place, the launcher, the metainfo and the manual page accepted by
// their checkers, and the installed game started from / with a fresh HOME
// finds its assets and plays in ~/.local/share/vilarota.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "keys/played_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kId = "io.github.vilarota.Vilarota";

struct Command {
    std::string output;
    int status = -1;
};

Command run(const std::string& command) {
    Command c;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return c;
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, pipe)) c.output += buffer;
    const int status = pclose(pipe);
    c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return c;
}

class InstalledGame : public testing::Test {
protected:
    static TempDir* root;
    static Command install;
    static std::string prefix() { return root->file("prefix"); }

    static void SetUpTestSuite() {
        root = new TempDir;
        install = run("'" CMAKE_COMMAND "' --install '" VILAROTA_BINARY_DIR "' --prefix '" + prefix() + "'");
    }
    static void TearDownTestSuite() {
        delete root;
        root = nullptr;
    }
    void SetUp() override { ASSERT_EQ(install.status, 0) << install.output; }
};

TempDir* InstalledGame::root = nullptr;
Command InstalledGame::install;

TEST_F(InstalledGame, PutsEveryFileInItsPlace) {
    struct Row {
        std::string path;
        bool executable;
    };
    const Row rows[] = {
        {"bin/vilarota", true},
        {"share/vilarota/ArquivosJogo/F15.obj", false},
        {"share/vilarota/ArquivosJogo/mus.wav", false},
        {"share/vilarota/ArquivosJogo/ceu.bmp", false},
        {"share/applications/" + kId + ".desktop", false},
        {"share/metainfo/" + kId + ".metainfo.xml", false},
        {"share/icons/hicolor/48x48/apps/" + kId + ".png", false},
        {"share/icons/hicolor/128x128/apps/" + kId + ".png", false},
        {"share/icons/hicolor/256x256/apps/" + kId + ".png", false},
        {"share/icons/hicolor/scalable/apps/" + kId + ".svg", false},
        {"share/man/man6/vilarota.6", false},
        {"share/doc/vilarota/THIRD-PARTY-NOTICES.txt", false},
    };
    for (const Row& r : rows) {
        const std::string path = prefix() + "/" + r.path;
        EXPECT_TRUE(fs::is_regular_file(path)) << r.path;
        EXPECT_EQ(access(path.c_str(), X_OK) == 0, r.executable) << r.path;
    }
    // The whole asset folder, nothing left behind.
    std::size_t assets = 0;
    for (const auto& e : fs::directory_iterator(VILAROTA_SOURCE_DIR "/ArquivosJogo")) {
        ++assets;
        EXPECT_TRUE(fs::exists(prefix() + "/share/vilarota/ArquivosJogo/" + e.path().filename().string()))
            << e.path().filename();
    }
    EXPECT_GT(assets, 20u);
    // The notices hold the copyright file of each library the game links.
    std::ifstream notices(prefix() + "/share/doc/vilarota/THIRD-PARTY-NOTICES.txt");
    const std::string text((std::istreambuf_iterator<char>(notices)), std::istreambuf_iterator<char>());
    for (const char* library : {"freeglut", "GLU", "libpng", "zlib", "SDL2_mixer", "SDL2"})
        EXPECT_NE(text.find(std::string("\n") + library + "\n---"), std::string::npos) << library;
}

// Each checker must pass the file without a complaint. The test command
// installs the checkers (desktop-file-utils, appstream, man-db).
TEST_F(InstalledGame, PassesTheDesktopCheckers) {
    // desktop-file-validate prints its hints with exit status 0, and man's
    // warnings change no status: those two must print nothing at all.
    // appstreamcli always prints its verdict.
    struct Row {
        const char* what;
        std::string command;
        bool silent;
    };
    const Row rows[] = {
        {"launcher", "desktop-file-validate '" + prefix() + "/share/applications/" + kId + ".desktop'", true},
        {"metainfo",
         "appstreamcli validate --no-net --pedantic '" + prefix() + "/share/metainfo/" + kId + ".metainfo.xml'", false},
        {"manual page", "MANWIDTH=80 man --warnings -l '" + prefix() + "/share/man/man6/vilarota.6' >/dev/null", true},
    };
    for (const Row& r : rows) {
        const Command c = run(r.command);
        EXPECT_EQ(c.status, 0) << r.what << ": " << r.command << "\n" << c.output;
        EXPECT_TRUE(!r.silent || c.output.empty()) << r.what << " printed:\n" << c.output;
    }
}

// Every option of --help is in the manual page.
TEST_F(InstalledGame, TheManualPageNamesEveryOption) {
    const std::string help = run("'" + prefix() + "/bin/vilarota' --help").output;
    const std::string page = readFile(prefix() + "/share/man/man6/vilarota.6");
    std::size_t options = 0;
    for (std::size_t at = help.find("  --"); at != std::string::npos; at = help.find("  --", at + 1)) {
        const std::size_t end = help.find_first_of(" \n", at + 2);
        std::string option = help.substr(at + 2, end - at - 2), escaped;
        for (char ch : option) escaped += ch == '-' ? std::string("\\-") : std::string(1, ch);
        EXPECT_NE(page.find(escaped), std::string::npos) << option << " is missing from the manual page";
        ++options;
    }
    EXPECT_GE(options, 8u);
}

// Started from / with a fresh HOME, as a desktop menu starts it: the window
// appears, and q then s leave a save with one residence in the play folder,
// which holds no copy of the assets.
TEST_F(InstalledGame, PlaysFromAnyFolderInTheUsersDataFolder) {
    PlayedGame game;
    const std::string home = game.dir.file("home");
    game.binary = prefix() + "/bin/vilarota";
    game.startFolder = "/";
    game.folder = home + "/.local/share/vilarota";
    game.environment = {"HOME=" + home, "XDG_DATA_HOME"};
    game.linkAssets = false;
    std::string why;
    ASSERT_TRUE(startGame(game, {}, false, why)) << why;
    tapKey(game, "q");
    SavedHeader saved;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(game, saved, took)) << game.printed;
    EXPECT_EQ(saved.residences, 1);
    EXPECT_FALSE(fs::exists(game.folder + "/ArquivosJogo"));
    EXPECT_EQ(game.printed.find("Problem loading model"), std::string::npos) << game.printed;
}

}  // namespace
