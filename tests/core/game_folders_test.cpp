// Where the game finds its assets and where it plays: in the working directory
// when ArquivosJogo is there, else installed (assets in ../share/vilarota
// beside the executable's bin folder, play folder under $XDG_DATA_HOME or
// ~/.local/share), else one line naming both places looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_path.h"
#include "platform/game_folders.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A fake file tree: a working directory and an installed prefix, each with or
// without its asset folder.
struct Tree {
    TempDir dir;
    std::string work() const { return dir.file("work"); }
    std::string exe() const { return dir.file("prefix/bin/vilarota"); }
    std::string installedAssets() const { return dir.file("prefix/share/vilarota/ArquivosJogo"); }
    Tree(bool assetsHere, bool assetsInstalled) {
        fs::create_directories(work());
        fs::create_directories(dir.file("prefix/bin"));
        if (assetsHere) fs::create_directories(work() + "/ArquivosJogo");
        if (assetsInstalled) fs::create_directories(installedAssets());
    }
};

struct FolderCase {
    const char* name;
    bool assetsHere, assetsInstalled;
    const char* xdg;          // XDG_DATA_HOME, "" for unset, or with "<tmp>" for the tree
    const char* home;         // HOME, likewise
    bool found;
    bool installed;           // asset root and play folder set
    const char* playFolder;   // expected, with "<tmp>" for the tree
};

std::string inTree(const std::string& pattern, const Tree& t) {
    std::string s = pattern;
    const std::size_t at = s.find("<tmp>");
    if (at != std::string::npos) s.replace(at, 5, t.dir.path.string());
    return s;
}

class GameFoldersFind : public testing::TestWithParam<FolderCase> {};

TEST_P(GameFoldersFind, Decides) {
    const FolderCase& c = GetParam();
    Tree t(c.assetsHere, c.assetsInstalled);
    const std::string xdg = inTree(c.xdg, t), home = inTree(c.home, t);
    GameFolders f = findGameFolders(t.work(), t.exe(), c.xdg[0] ? xdg.c_str() : nullptr,
                                    c.home[0] ? home.c_str() : nullptr);
    EXPECT_EQ(f.found, c.found);
    if (!c.found) {
        EXPECT_EQ(f.problem, "the game's files (ArquivosJogo) are in neither " + t.work() + "/ArquivosJogo nor " +
                                 t.installedAssets());
        return;
    }
    EXPECT_EQ(f.problem, "");
    EXPECT_EQ(f.assetRoot, c.installed ? t.installedAssets() : "");
    EXPECT_EQ(f.playFolder, inTree(c.playFolder, t));
}

const FolderCase kFolderCases[] = {
    {"AssetsHerePlayHere", true, false, "", "<tmp>/home", true, false, ""},
    {"AssetsHereWinOverInstalled", true, true, "<tmp>/data", "<tmp>/home", true, false, ""},
    {"InstalledPlaysInXdgDataHome", false, true, "<tmp>/data", "<tmp>/home", true, true, "<tmp>/data/vilarota"},
    {"InstalledWithoutXdgUsesHome", false, true, "", "<tmp>/home", true, true, "<tmp>/home/.local/share/vilarota"},
    {"RelativeXdgIsIgnored", false, true, "data", "<tmp>/home", true, true, "<tmp>/home/.local/share/vilarota"},
    {"NoAssetsAnywhere", false, false, "", "<tmp>/home", false, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, GameFoldersFind, testing::ValuesIn(kFolderCases),
                         [](const testing::TestParamInfo<FolderCase>& i) { return std::string(i.param.name); });

// A file named ArquivosJogo is not the asset folder.
TEST(GameFolders, AFileNamedLikeTheAssetsIsNotThem) {
    Tree t(false, true);
    writeFile(t.work() + "/ArquivosJogo", "not a folder");
    GameFolders f = findGameFolders(t.work(), t.exe(), nullptr, t.dir.file("home").c_str());
    EXPECT_TRUE(f.found);
    EXPECT_EQ(f.assetRoot, t.installedAssets());
}

// Asset paths go under the asset root only once it is set, and only asset paths.
TEST(GameFolders, AssetPathsFollowTheRoot) {
    struct Row {
        const char* root;
        const char* gamePath;
        const char* expected;
    };
    const Row rows[] = {
        {"", "ArquivosJogo\\mus.wav", "ArquivosJogo/mus.wav"},
        {"", "ArquivosJogo/F15.obj", "ArquivosJogo/F15.obj"},
        {"/usr/share/vilarota/ArquivosJogo", "ArquivosJogo\\mus.wav", "/usr/share/vilarota/ArquivosJogo/mus.wav"},
        {"/usr/share/vilarota/ArquivosJogo", "ArquivosJogo/F15.obj", "/usr/share/vilarota/ArquivosJogo/F15.obj"},
        {"/usr/share/vilarota/ArquivosJogo", "Jogo_Salvo.pxo", "Jogo_Salvo.pxo"},
        {"/usr/share/vilarota/ArquivosJogo", "ArquivosJogoX/a.bmp", "ArquivosJogoX/a.bmp"},
    };
    for (const Row& r : rows) {
        setAssetRoot(r.root);
        EXPECT_EQ(platformPath(r.gamePath), r.expected) << r.root << " " << r.gamePath;
    }
    setAssetRoot("");
}

// Entering makes the play folder with its parents and moves into it; the
// command line's relative paths were made absolute before that.
TEST(GameFolders, EnteringMakesAndChangesIntoThePlayFolder) {
    Tree t(false, true);
    const fs::path before = fs::current_path();
    fs::current_path(t.work());
    EXPECT_EQ(absoluteFromHere("demo.txt"), t.work() + "/demo.txt");
    EXPECT_EQ(absoluteFromHere("/tmp/x.demo"), "/tmp/x.demo");
    EXPECT_EQ(absoluteFromHere(""), "");
    GameFolders f = findGameFolders(t.work(), t.exe(), nullptr, t.dir.file("home").c_str());
    ASSERT_TRUE(enterGameFolders(f)) << f.problem;
    EXPECT_EQ(fs::current_path(), fs::path(t.dir.file("home/.local/share/vilarota")));
    EXPECT_EQ(assetRoot(), t.installedAssets());
    setAssetRoot("");
    fs::current_path(before);
}

TEST(GameFolders, APlayFolderThatCannotBeMadeIsOneLine) {
    Tree t(false, true);
    writeFile(t.dir.file("data"), "a file where the folder would go");
    GameFolders f = findGameFolders(t.work(), t.exe(), t.dir.file("data").c_str(), nullptr);
    EXPECT_FALSE(enterGameFolders(f));
    EXPECT_EQ(f.problem.rfind("cannot play in " + t.dir.file("data/vilarota") + ": ", 0), 0u) << f.problem;
    EXPECT_EQ(f.problem.find('\n'), std::string::npos);
    EXPECT_EQ(assetRoot(), "");
}

// ---------------------------------------------------------------- the game itself

struct GameRun {
    std::string output;
    int status = -1;
};

GameRun runIn(const std::string& dir, const std::string& binary, const std::string& environment) {
    const std::string command = "cd '" + dir + "' && env -u DISPLAY " + environment + " '" + binary +
                                "' 2>&1 >/dev/null; echo \"status=$?\"";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    pclose(pipe);
    const std::size_t at = run.output.rfind("status=");
    if (at != std::string::npos) {
        run.status = std::stoi(run.output.substr(at + 7));
        run.output.erase(at);
    }
    return run;
}

// Started from a folder without the assets, the built game (whose bin folder
// has no share folder beside it) names both places in one line.
TEST(GameFoldersOfTheGame, MissingAssetsAreOneLineNamingWhereItLooked) {
    TempDir dir;
    const std::string beside = fs::path(VILAROTA_BINARY_DIR "/../share/vilarota/ArquivosJogo").lexically_normal();
    if (fs::exists(beside)) GTEST_SKIP() << beside << " exists";
    GameRun run = runIn(dir.path.string(), VILAROTA_BINARY_DIR "/vilarota", "");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "Vilarota: the game's files (ArquivosJogo) are in neither " + dir.file("ArquivosJogo") +
                              " nor " + beside + "\n");
}

// A copy of the game in a prefix's bin folder finds the prefix's assets and
// makes its play folder before it looks for a display (none here).
TEST(GameFoldersOfTheGame, AnInstalledCopyMakesItsPlayFolder) {
    TempDir dir;
    fs::create_directories(dir.file("prefix/bin"));
    fs::create_directories(dir.file("prefix/share/vilarota"));
    fs::copy_file(VILAROTA_BINARY_DIR "/vilarota", dir.file("prefix/bin/vilarota"));
    fs::create_directory_symlink(VILAROTA_SOURCE_DIR "/ArquivosJogo", dir.file("prefix/share/vilarota/ArquivosJogo"));
    fs::create_directories(dir.file("elsewhere"));
    struct Row {
        std::string environment, playFolder;
    };
    const Row rows[] = {
        {"-u XDG_DATA_HOME HOME='" + dir.file("home") + "'", dir.file("home/.local/share/vilarota")},
        {"HOME='" + dir.file("home") + "' XDG_DATA_HOME='" + dir.file("data") + "'", dir.file("data/vilarota")},
    };
    for (const Row& r : rows) {
        GameRun run = runIn(dir.file("elsewhere"), dir.file("prefix/bin/vilarota"), r.environment);
        EXPECT_EQ(run.status, 1) << r.environment;
        EXPECT_EQ(run.output.rfind("Vilarota: no X display is reachable", 0), 0u) << run.output;
        EXPECT_TRUE(fs::is_directory(r.playFolder)) << r.playFolder;
        EXPECT_TRUE(fs::is_empty(dir.file("elsewhere"))) << "nothing written where it was started";
    }
}

}  // namespace
