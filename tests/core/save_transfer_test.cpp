// Exportar jogo and Importar jogo: the save handed out byte for byte; a
// picked file the loader would not load whole is refused leaving the save,
// the game in play, its history and the generator as they were; an accepted
// one replaces the save safely (the old one kept as .bak) after the
// session's unsaved play went to an autosave, and then loads as the save.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/game_rand.h"
#include "shell/autosave.h"
#include "platform/game_folders.h"
#include "shell/save_transfer.h"
#include "support/temp_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/save_file.h"

namespace {

void addResidence(float x, float z) {
    Building b;
    b.x = x;
    b.z = z;
    b.built = 1;
    residences.push_back(b);
    ++game.residenceCount;
}

// The bytes of a save of a city of `residenceCount` residences with `money`.
std::string cityBytes(double money, int residenceCount) {
    resetGame();
    game.money = money;
    for (int i = 0; i < residenceCount; ++i) addResidence(10.0f * i, 5);
    const std::string bytes = saveGameBytes();
    resetGame();
    return bytes;
}

class SaveTransfer : public ::testing::Test {
protected:
    TempDir dir;
    char home[4096] = {};
    std::string chosen;  // where the page puts the picked file

    void SetUp() override {
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        ASSERT_EQ(chdir(dir.path.string().c_str()), 0);
        chosen = dir.file("picked.tmp");
        resetGame();
        noteStartState();
        chooseUnsavedGame();
    }
    void TearDown() override {
        EXPECT_EQ(chdir(home), 0);
        resetGame();
    }

    // A session that played: two residences, a month in the history.
    static void playSomething() {
        addResidence(1, 1);
        addResidence(2, 2);
        game.money = 777;
        recordMonthEnd();
        notePlayed();
    }

    static SaveImport quietImport(const std::string& path, const std::string& name) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        SaveImport r = importSaveFrom(path.c_str(), name);
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
        return r;
    }
};

// ---------------------------------------------------------------- export

TEST_F(SaveTransfer, ExportGivesTheSaveByteForByteOrSaysWhyThereIsNone) {
    SaveExport none = saveForExport();
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.screen, "Nao ha jogo salvo para exportar: s salva o jogo");

    ASSERT_EQ(mkdir(saveFileName, 0755), 0);
    SaveExport folder = saveForExport();
    EXPECT_FALSE(folder.ok);
    EXPECT_EQ(folder.screen, "Jogo_Salvo.pxo nao e um arquivo comum: nada foi exportado");
    ASSERT_EQ(rmdir(saveFileName), 0);

    // What is on disk, not the game in play: a hand-edited save goes out as it is.
    const std::string onDisk = cityBytes(5, 3) + "a line the game never wrote\n";
    writeFile(saveFileName, onDisk);
    playSomething();
    SaveExport saved = saveForExport();
    ASSERT_TRUE(saved.ok) << saved.console;
    EXPECT_EQ(saved.bytes, onDisk);
    EXPECT_EQ(saved.screen, "Jogo salvo exportado: Jogo_Salvo.pxo");
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
    const char* name;
    void (*plant)(const std::string& chosen);
    const char* screen;   // after the picked file's name
    const char* console;  // part of the loader's words
};

class ImportRefusal : public SaveTransfer, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ImportRefusal, LeavesTheSaveTheGameItsHistoryAndTheGeneratorAsTheyWere) {
    const RefusalCase& c = GetParam();
    const std::string save = cityBytes(5, 3);
    writeFile(saveFileName, save);
    playSomething();
    c.plant(chosen);
    const GameState before = game;
    const std::vector<Building> cityBefore = residences;
    const std::size_t monthsBefore = cityHistory().size();
    seedGameRand(7);
    const int nextDraw = [] { seedGameRand(7); return gameRand(); }();
    seedGameRand(7);

    const SaveImport r = quietImport(chosen, "meu jogo.pxo");

    EXPECT_EQ(r.outcome, ImportOutcome::refused);
    EXPECT_EQ(r.screen, std::string("meu jogo.pxo recusado: ") + c.screen + "; o jogo salvo fica como esta");
    EXPECT_NE(r.console.find(c.console), std::string::npos) << r.console;
    EXPECT_EQ(readFile(saveFileName), save);
    EXPECT_FALSE(std::filesystem::exists(std::string(saveFileName) + ".bak"));
    EXPECT_FALSE(std::filesystem::exists(autosaveFileName)) << "nothing to keep when nothing is replaced";
    EXPECT_EQ(gameRand(), nextDraw);
    EXPECT_EQ(game.money, before.money);
    EXPECT_EQ(game.residenceCount, before.residenceCount);
    ASSERT_EQ(residences.size(), cityBefore.size());
    for (std::size_t i = 0; i < residences.size(); ++i) EXPECT_EQ(residences[i].x, cityBefore[i].x);
    EXPECT_EQ(cityHistory().size(), monthsBefore);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImportRefusal, ::testing::Values(
    RefusalCase{"CutShort", [](const std::string& p) { writeFile(p, cityBytes(9, 4).substr(0, 200)); },
                "esta danificado", "is damaged (its numbers end before its counters are met)"},
    RefusalCase{"NotASave", [](const std::string& p) { writeFile(p, "\x89PNG\r\n\x1a\n not numbers at all"); },
                "esta danificado", "is damaged"},
    RefusalCase{"Empty", [](const std::string& p) { writeFile(p, ""); }, "esta danificado", "is damaged"},
    RefusalCase{"ARefusedDate", [](const std::string& p) {
                    std::string text = cityBytes(9, 0);
                    // the month (the 19th line) set to 13
                    std::size_t at = 0;
                    for (int line = 0; line < 18; ++line) at = text.find('\n', at) + 1;
                    text.replace(at, text.find('\n', at) - at, "13");
                    writeFile(p, text);
                }, "esta danificado", "some of its values are refused"},
    RefusalCase{"AFolder", [](const std::string& p) { mkdir(p.c_str(), 0755); }, "nao e um arquivo comum", "is a directory"},
    RefusalCase{"NotThere", [](const std::string&) {}, "nao pode ser lido", "can't be read"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- accepted

TEST_F(SaveTransfer, AnAcceptedFileReplacesTheSaveKeepsTheOldOneAndThePlayAndLoadsAsTheSave) {
    const std::string oldSave = cityBytes(5, 3);
    const std::string picked = cityBytes(4242, 2);
    writeFile(saveFileName, oldSave);
    writeFile(chosen, picked);
    noteStartState();
    playSomething();

    const SaveImport r = quietImport(chosen, "cidade.pxo");

    ASSERT_EQ(r.outcome, ImportOutcome::imported) << r.console;
    EXPECT_EQ(readFile(saveFileName), picked);
    const std::string backup = dir.file("Jogo_Salvo.pxo.bak");
    EXPECT_EQ(readFile(backup), oldSave);
    // The play folder as the system names it in full (a drive letter and
    // backslashes on Windows).
    EXPECT_EQ(r.screen, "cidade.pxo importado: o jogo salvo anterior fica em " + inPlayFolder("Jogo_Salvo.pxo.bak"));
    EXPECT_FALSE(std::filesystem::exists(std::string(saveFileName) + ".tmp"));
    // The play of the session went to an autosave, which grew from the save
    // replaced: it is not offered over the imported game.
    const std::string kept = readFile(autosaveFileName);
    EXPECT_NE(kept.find("777.000000\n"), std::string::npos);
    EXPECT_EQ(offeredAutosave(), "");
    EXPECT_EQ(readFile(chosen), picked) << "the picked file is the page's to remove";

    resetGame();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(loadGame(), LoadOutcome::loaded);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(game.money, 4242);
    EXPECT_EQ(residences.size(), 2u);
}

TEST_F(SaveTransfer, WithoutASaveTheFileBecomesTheSaveAndNothingIsKept) {
    const std::string picked = cityBytes(31, 1);
    writeFile(chosen, picked);
    const SaveImport r = quietImport(chosen, "a\nb.pxo");
    ASSERT_EQ(r.outcome, ImportOutcome::imported);
    EXPECT_EQ(r.screen, "a?b.pxo importado");
    EXPECT_EQ(readFile(saveFileName), picked);
    EXPECT_FALSE(std::filesystem::exists(std::string(saveFileName) + ".bak"));
}

// When the play can't be kept or the old save can't be, nothing is replaced.
struct BlockedCase {
    const char* name;
    void (*block)();
};

class ImportBlocked : public SaveTransfer, public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(ImportBlocked, FailsAndLeavesTheSaveAsItWas) {
    const std::string oldSave = cityBytes(5, 3);
    writeFile(saveFileName, oldSave);
    writeFile(chosen, cityBytes(4242, 2));
    noteStartState();
    playSomething();
    GetParam().block();
    const SaveImport r = quietImport(chosen, "cidade.pxo");
    EXPECT_EQ(r.outcome, ImportOutcome::failed);
    EXPECT_NE(r.screen.find("cidade.pxo nao foi importado"), std::string::npos) << r.screen;
    EXPECT_EQ(readFile(saveFileName), oldSave);
    EXPECT_EQ(game.money, 777) << "the game in play goes on";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImportBlocked, ::testing::Values(
    BlockedCase{"EveryAutosaveNameIsAFolder", [] {
                    for (int slot = 1; slot <= autosaveSlots; ++slot) mkdir(autosavePath(slot).c_str(), 0755);
                }},
    BlockedCase{"TheBackupNameIsAFolder", [] { mkdir("Jogo_Salvo.pxo.bak", 0755); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
