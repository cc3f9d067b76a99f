// The game played with real keys never writes through a link put in its play
// folder: not the save's history on s, not the autosave's history when it
// ends, not a screenshot whose name a link to nothing already holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "keys/played_game.h"

namespace {

bool isLink(const std::string& path) {
    struct stat s;
    return lstat(path.c_str(), &s) == 0 && S_ISLNK(s.st_mode);
}

std::size_t filesIn(const TempDir& dir) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) n += entry.exists() ? 1 : 0;
    return n;
}

TEST(LinkWrites, HistoriesAndAutosaveHistoriesAreNeverWrittenThrough) {
    PlayedGame game;
    TempDir elsewhere;
    writeFile(elsewhere.file("precious"), "the player's own\n");
    std::vector<std::string> links = {"Jogo_Salvo.historico.csv", "Jogo_Salvo.autosave.historico.csv"};
    for (int slot = 2; slot <= 5; ++slot) links.push_back("Jogo_Salvo.autosave." + std::to_string(slot) + ".historico.csv");
    for (std::size_t i = 0; i < links.size(); ++i) {
        // The save's history leads to a file of the player's; the others to nothing.
        const std::string to = i == 0 ? elsewhere.file("precious") : elsewhere.file("nothing-" + std::to_string(i));
        ASSERT_EQ(symlink(to.c_str(), game.dir.file(links[i]).c_str()), 0);
    }
    // A save of a new game: its history is read, refused as a link, and kept.
    writeFile(game.dir.file("Jogo_Salvo.pxo"),
              "0.000000\n0.000000\n0.000000\n0.000000\n100000000.000000\n0.000000\n0\n0\n0\n0\n0\n"
              "0.000000\n0.400000\n0.000000\n0.000000\n0.300000\n0.000000\n1\n1\n2012\n");
    std::string why;
    ASSERT_TRUE(startGame(game, {}, false, why)) << why;
    tapKey(game, "q");
    SavedHeader saved;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(game, saved, took)) << game.printed;
    EXPECT_EQ(saved.residences, 1);
    holdKey(game, "Up", 600);  // a change since the save: the end writes an autosave
    stopGame(game);
    EXPECT_FALSE(readFile(game.dir.file("Jogo_Salvo.autosave.pxo")).empty()) << game.printed;

    EXPECT_EQ(readFile(elsewhere.file("precious")), "the player's own\n");
    EXPECT_EQ(filesIn(elsewhere), 1u) << "a file was made where a link leads";
    for (const std::string& link : links) EXPECT_TRUE(isLink(game.dir.file(link))) << link;
}

// Links to nothing hold the names of the screenshots of the next minute: F12
// passes each over and writes a new file of its own.
TEST(LinkWrites, AScreenshotNeverTakesANameALinkHolds) {
    PlayedGame game;
    TempDir elsewhere;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 2; t <= now + 60; ++t) {
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "vilarota-%Y%m%d-%H%M%S.png", std::localtime(&t));
        ASSERT_EQ(symlink(elsewhere.file(stamp).c_str(), game.dir.file(stamp).c_str()), 0);
    }
    std::string why;
    ASSERT_TRUE(startGame(game, {}, false, why)) << why;
    tapKey(game, "F12");
    ASSERT_TRUE(waitForConsole(game, ".png\n", 10000)) << game.printed;
    const std::size_t at = game.printed.find("screenshot saved as ");
    ASSERT_NE(at, std::string::npos) << game.printed;
    const std::size_t from = at + std::string("screenshot saved as ").size();
    const std::string name = game.printed.substr(from, game.printed.find('\n', from) - from);
    stopGame(game);

    EXPECT_EQ(name.substr(name.size() - 6), "-2.png") << name;
    EXPECT_FALSE(isLink(game.dir.file(name)));
    EXPECT_EQ(readFile(game.dir.file(name)).substr(1, 3), "PNG");
    EXPECT_EQ(filesIn(elsewhere), 0u) << "a file was made where a link leads";
}

}  // namespace
