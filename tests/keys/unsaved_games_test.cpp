// Unsaved games across sessions in one play folder, played with real keys:
// the menu's "Continuar o jogo nao salvo" brings back the game that was
// waiting, idle sessions never bury it, a second game in the folder ends
// without touching a file, and a Sair that can't keep the play asks first.
// No file time is set by hand: each session runs after the one before.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "keys/played_game.h"

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Every file of the folder by name, with its bytes (links by their target).
std::map<std::string, std::string> folderContents(const std::string& folder) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink()) {
            contents[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else {
            contents[name] = readFile(entry.path().string());
        }
    }
    return contents;
}

// The `n`th number of a save's text (0: the car's x; 6 to 10: the counts of
// residences, commerces, industries, road tiles and trees).
double savedNumber(const std::string& text, int n) {
    std::istringstream in(text);
    double value = -1;
    for (int i = 0; i <= n; ++i) {
        if (!(in >> value)) return -1;
    }
    return value;
}

// A first session that places a residence and ends without saving it.
void leaveAnUnsavedResidence(PlayedGame& game) {
    std::string why;
    ASSERT_TRUE(startGame(game, {}, false, why)) << why;  // its first s saves the new game
    tapKey(game, "q");
    ASSERT_TRUE(waitForConsole(game, "\n\n0.000000    0.000000", 60000)) << game.printed;
    stopGame(game);  // SIGTERM
    ASSERT_NE(game.printed.find("unsaved changes written to Jogo_Salvo.autosave.pxo"), std::string::npos) << game.printed;
}

struct ContinueCase {
    const char* name;
    const char* secondSessionKey;  // played before the menu, or nullptr: idle
};

class ContinuingTheUnsavedGame : public ::testing::TestWithParam<ContinueCase> {};

// The second session waits five seconds (days pass: its own state differs
// from the start), then takes the menu's item: the residence comes back,
// and what the second session played itself is kept beside it.
TEST_P(ContinuingTheUnsavedGame, BringsBackTheGameThatWasWaiting) {
    const ContinueCase& c = GetParam();
    PlayedGame first;
    leaveAnUnsavedResidence(first);
    const std::string folder = first.dir.path.string();

    PlayedGame second;
    second.folder = folder;
    std::string why;
    ASSERT_TRUE(startUntouched(second, {}, why)) << why;
    ASSERT_TRUE(waitForConsole(second, "Jogo_Salvo.autosave.pxo holds an unsaved game", 30000)) << second.printed;
    if (c.secondSessionKey) tapKey(second, c.secondSessionKey);
    sleepMs(5000);
    for (const char* key : {"Escape", "Down", "Down", "Return"}) tapKey(second, key);  // Continuar o jogo nao salvo
    SavedHeader saved;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(second, saved, took)) << second.printed;
    EXPECT_EQ(saved.residences, 1);
    EXPECT_EQ(saved.trees, 0);
    EXPECT_EQ(saved.money, 97000000.0);
    stopGame(second);
    const bool secondKept = std::filesystem::exists(first.dir.file("Jogo_Salvo.autosave.2.pxo"));
    EXPECT_EQ(secondKept, c.secondSessionKey != nullptr) << second.printed;
    if (secondKept) {
        EXPECT_EQ(savedNumber(readFile(first.dir.file("Jogo_Salvo.autosave.2.pxo")), 10), 1) << "the second session's tree";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ContinuingTheUnsavedGame, ::testing::Values(
    ContinueCase{"AfterAnIdleWait", nullptr},
    ContinueCase{"AfterPlantingATreeFirst", "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// Five sessions where nobody presses a key, each a few game days long, one
// after the other: the sixth start still offers the residence, and
// --continue loads it.
TEST(UnsavedGames, FiveIdleSessionsNeverBuryTheUnsavedCity) {
    PlayedGame first;
    leaveAnUnsavedResidence(first);
    const std::string folder = first.dir.path.string();
    for (int session = 1; session <= 6; ++session) {
        SCOPED_TRACE(session);
        PlayedGame idle;
        idle.folder = folder;
        std::string why;
        ASSERT_TRUE(startUntouched(idle, {}, why)) << why;
        EXPECT_TRUE(waitForConsole(idle, "Jogo_Salvo.autosave.pxo holds an unsaved game", 30000)) << idle.printed;
        if (session == 6) break;
        sleepMs(2500);
        closeWindow(idle);
        EXPECT_EQ(waitForExit(idle, 30000), 0) << idle.printed;
        stopGame(idle);
        EXPECT_NE(idle.printed.find("no autosave written"), std::string::npos) << idle.printed;
    }
    for (int slot = 2; slot <= 5; ++slot) {
        EXPECT_FALSE(std::filesystem::exists(first.dir.file("Jogo_Salvo.autosave." + std::to_string(slot) + ".pxo")));
    }
    PlayedGame continued;
    continued.folder = folder;
    std::string why;
    ASSERT_TRUE(startGame(continued, {"--continue"}, false, why)) << why;
    SavedHeader saved;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(continued, saved, took));
    EXPECT_EQ(saved.residences, 1);
}

// A second game started where one plays says so and ends, before reading or
// writing any file of the folder; the first game's city is kept as usual.
TEST(UnsavedGames, ASecondGameInTheFolderEndsWithoutTouchingAFile) {
    PlayedGame first;
    std::string why;
    ASSERT_TRUE(startGame(first, {}, false, why)) << why;
    tapKey(first, "a");  // a tree, which the car never demolishes
    tapKey(first, "q");  // its line says both keys were taken
    ASSERT_TRUE(waitForConsole(first, "\n\n0.000000    0.000000", 60000)) << first.printed;
    const std::string folder = first.dir.path.string();
    const auto before = folderContents(folder);

    for (const char* option : {"", "--continue"}) {
        SCOPED_TRACE(option);
        PlayedGame second;
        second.folder = folder;
        ASSERT_TRUE(startUntouched(second, *option ? std::vector<std::string>{option} : std::vector<std::string>{}, why))
            << why;
        tapKey(second, "Return");  // the notice's window closes on any key
        EXPECT_EQ(waitForExit(second, 30000), 1) << second.printed;
        stopGame(second);
        EXPECT_EQ(folderContents(folder), before);
    }
    stopGame(first);
    EXPECT_NE(first.printed.find("unsaved changes written to Jogo_Salvo.autosave.pxo"), std::string::npos) << first.printed;
    EXPECT_EQ(savedNumber(readFile(first.dir.file("Jogo_Salvo.autosave.pxo")), 10), 1) << "the tree";
}

// Every autosave name taken by a link: Sair can't keep the residence, so the
// game stays, says why, and ends only on the player's choice.
TEST(UnsavedGames, SairThatCannotKeepThePlayAsksFirst) {
    PlayedGame game;
    std::ofstream(game.dir.file("notes.txt")) << "notes";
    std::filesystem::create_symlink("notes.txt", game.dir.file("Jogo_Salvo.autosave.pxo"));
    for (int slot = 2; slot <= 5; ++slot)
        std::filesystem::create_symlink("notes.txt", game.dir.file("Jogo_Salvo.autosave." + std::to_string(slot) + ".pxo"));
    std::string why;
    ASSERT_TRUE(startGame(game, {}, false, why)) << why;
    tapKey(game, "q");
    ASSERT_TRUE(waitForConsole(game, "\n\n0.000000    0.000000", 60000)) << game.printed;
    for (const char* key : {"Escape", "Up", "Return"}) tapKey(game, key);  // Sair
    EXPECT_EQ(waitForExit(game, 3000), -1) << "Sair quit without keeping the play";
    tapKey(game, "t");  // try again: the names are still taken
    EXPECT_EQ(waitForExit(game, 2000), -1);
    tapKey(game, "s");  // Sair sem salvar
    EXPECT_EQ(waitForExit(game, 10000), 0) << game.printed;
    stopGame(game);
    EXPECT_EQ(readFile(game.dir.file("notes.txt")), "notes");
}

// The same when the window is closed: GLUT takes the game's window away, so
// the choice comes in a window of its own; t tries again, s leaves.
TEST(UnsavedGames, ClosingTheWindowThatCannotKeepThePlayAsksFirst) {
    PlayedGame game;
    std::ofstream(game.dir.file("notes.txt")) << "notes";
    for (int slot = 1; slot <= 5; ++slot) {
        const std::string name = slot == 1 ? "Jogo_Salvo.autosave.pxo" : "Jogo_Salvo.autosave." + std::to_string(slot) + ".pxo";
        std::filesystem::create_symlink("notes.txt", game.dir.file(name));
    }
    std::string why;
    ASSERT_TRUE(startGame(game, {}, false, why)) << why;
    tapKey(game, "q");
    ASSERT_TRUE(waitForConsole(game, "\n\n0.000000    0.000000", 60000)) << game.printed;
    closeWindow(game);
    ASSERT_TRUE(waitForWindowTitled(game, "Vilarota - o jogo nao salvo nao pode ser guardado", 10000)) << game.printed;
    EXPECT_EQ(waitForExit(game, 1000), -1);
    tapKey(game, "t");  // the names are still taken
    EXPECT_EQ(waitForExit(game, 2000), -1);
    // Room is made: one name is a regular file's again, and t keeps the play there.
    std::filesystem::remove(game.dir.file("Jogo_Salvo.autosave.3.pxo"));
    tapKey(game, "t");
    EXPECT_EQ(waitForExit(game, 10000), 0) << game.printed;
    stopGame(game);
    EXPECT_NE(game.printed.find("unsaved changes written to Jogo_Salvo.autosave.3.pxo"), std::string::npos) << game.printed;
    EXPECT_EQ(readFile(game.dir.file("notes.txt")), "notes");
}

// The save replaced since the unsaved game was left (by s in another
// session, or a save copied in): --continue says which autosave it passes
// over and why, and starts from the save, which the next s keeps.
TEST(UnsavedGames, ContinuingAnAutosaveOfAnotherSaveStartsFromTheSave) {
    PlayedGame first;
    leaveAnUnsavedResidence(first);
    const std::string march = "0\n0\n0\n0\n100000000\n0\n0\n0\n0\n0\n1\n0\n0.4\n0\n0\n0.3\n0\n1\n3\n2012\n7\n0\n7\n";
    std::ofstream(first.dir.file("Jogo_Salvo.pxo")) << march;
    PlayedGame continued;
    continued.folder = first.dir.path.string();
    std::string why;
    ASSERT_TRUE(startGame(continued, {"--continue"}, false, why)) << why;
    // The line may reach the pipe after the window shows: wait for it.
    EXPECT_TRUE(waitForConsole(continued, "Jogo_Salvo.autosave.pxo grew from another save than Jogo_Salvo.pxo", 10000))
        << continued.printed;
    SavedHeader saved;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(continued, saved, took));
    EXPECT_EQ(saved.residences, 0);
    EXPECT_EQ(saved.trees, 1);
    EXPECT_EQ(saved.month, 3);
}

}  // namespace
