// The autosaves in the play folder: which name a session's unsaved changes
// go to, that an unsaved game newer than the save is never written over,
// that only regular files count and that links are never written through.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "shell/autosave.h"
#include "support/temp_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

void addBuilding(std::vector<Building>& kind, float x, float z, float height, int built) {
    Building b;
    b.x = x;
    b.z = z;
    b.height = height;
    b.built = built;
    kind.push_back(b);
    if (&kind == &residences) ++game.residenceCount;
    if (&kind == &commerces) ++game.commerceCount;
}

class Autosaves : public ::testing::Test {
protected:
    TempDir dir;
    char home[4096] = {};

    void SetUp() override {
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        ASSERT_EQ(chdir(dir.path.string().c_str()), 0);
        resetGame();
        noteStartState();
    }
    void TearDown() override {
        EXPECT_EQ(chdir(home), 0);
        resetGame();
    }

    // A file at `path` whose modification time is `age` seconds before now.
    static void fileAged(const std::string& path, const std::string& text, int age) {
        writeFile(path, text);
        const timespec when[2] = {{std::time(nullptr) - age, 0}, {std::time(nullptr) - age, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), when, 0), 0);
    }
    // Ends the session with one unsaved residence; what it printed.
    static std::string endWithChanges() {
        addBuilding(residences, 5, 5, 2, 0);
        ::testing::internal::CaptureStdout();
        autosaveIfChanged();
        return ::testing::internal::GetCapturedStdout();
    }
};

struct SlotCase {
    const char* name;
    std::vector<int> agesOfSlots;  // seconds old, one per autosave name in order; -1: none there
    int saveAge;                   // -1: no save
    const char* writesTo;
};

class ChoosingTheName : public Autosaves, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ChoosingTheName, NeverReplacesAnotherSessionsNewerGame) {
    const SlotCase& c = GetParam();
    if (c.saveAge >= 0) fileAged(saveFileName, "save", c.saveAge);
    for (std::size_t i = 0; i < c.agesOfSlots.size(); ++i) {
        if (c.agesOfSlots[i] >= 0) fileAged(autosavePath(static_cast<int>(i) + 1), "autosave " + std::to_string(i + 1), c.agesOfSlots[i]);
    }
    EXPECT_NE(endWithChanges().find(std::string("written to ") + c.writesTo), std::string::npos);
    for (std::size_t i = 0; i < c.agesOfSlots.size(); ++i) {
        const std::string path = autosavePath(static_cast<int>(i) + 1);
        if (path != c.writesTo && c.agesOfSlots[i] >= 0) {
            EXPECT_EQ(readFile(path), "autosave " + std::to_string(i + 1)) << path;
        }
    }
    EXPECT_NE(readFile(c.writesTo).find("\n1\n0\n0\n0\n0\n"), std::string::npos) << "the residence is in it";
}

INSTANTIATE_TEST_SUITE_P(Slots, ChoosingTheName, ::testing::Values(
    SlotCase{"NoneYet", {}, 100, "Jogo_Salvo.autosave.pxo"},
    SlotCase{"BesideANewerOne", {10}, 100, "Jogo_Salvo.autosave.2.pxo"},
    SlotCase{"BesideAnOlderOneToo", {200}, 100, "Jogo_Salvo.autosave.2.pxo"},
    SlotCase{"IntoTheFirstGap", {10, -1, 30}, 100, "Jogo_Salvo.autosave.2.pxo"},
    SlotCase{"BeyondFiveTheOldestGoes", {50, 10, 90, 20, 30}, 100, "Jogo_Salvo.autosave.3.pxo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Autosaves, TheAutosaveThisSessionLoadedIsTheOneItReplaces) {
    fileAged(saveFileName, "save", 100);
    fileAged(autosavePath(1), "autosave 1", 50);
    fileAged(autosavePath(2), "autosave 2", 10);
    noteStartState(autosavePath(2));
    EXPECT_NE(endWithChanges().find("written to Jogo_Salvo.autosave.2.pxo"), std::string::npos);
    EXPECT_EQ(readFile(autosavePath(1)), "autosave 1");
}

TEST_F(Autosaves, TheNewestRegularFileIsTheOneToContinue) {
    fileAged(saveFileName, "save", 100);
    fileAged(autosavePath(1), "a", 50);
    fileAged(autosavePath(3), "c", 20);
    fileAged("elsewhere.pxo", "link target", 1);
    ASSERT_EQ(symlink("elsewhere.pxo", autosavePath(2).c_str()), 0);
    ASSERT_EQ(mkfifo(autosavePath(4).c_str(), 0600), 0);
    EXPECT_EQ(newestAutosave(), autosavePath(3));
    EXPECT_EQ(newerAutosave(), autosavePath(3));
    EXPECT_TRUE(unsavedGameWaiting());
    noteStartState(autosavePath(3));
    EXPECT_FALSE(unsavedGameWaiting()) << "the one this session loaded is not offered again";
    fileAged(saveFileName, "save", 0);
    EXPECT_EQ(newerAutosave(), "");
}

// A link or a pipe where an autosave would go is passed over: the changes
// go to the next name, and the file a link leads to is left alone.
TEST_F(Autosaves, ALinkOrPipeInAnAutosavesPlaceIsNeverWrittenThrough) {
    fileAged(saveFileName, "save", 100);
    writeFile("notes.txt", "notes");
    ASSERT_EQ(symlink("notes.txt", autosavePath(1).c_str()), 0);
    ASSERT_EQ(mkfifo(autosavePath(2).c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    sayAutosavesPassedOver();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Jogo_Salvo.autosave.pxo is a symbolic link, not a regular file"), std::string::npos) << said;
    EXPECT_NE(said.find("Jogo_Salvo.autosave.2.pxo is a FIFO (named pipe), not a regular file"), std::string::npos) << said;
    EXPECT_NE(endWithChanges().find("written to Jogo_Salvo.autosave.3.pxo"), std::string::npos);
    EXPECT_EQ(readFile("notes.txt"), "notes");
    EXPECT_EQ(readFile(saveFileName), "save");
}

// Times to the nanosecond: an autosave is newer only when its time is
// later, and a time equal to the save's is not.
TEST_F(Autosaves, AnAutosaveIsNewerOnlyWhenItsTimeIsLater) {
    struct Case { const char* name; long autosaveNs; bool announced; };
    const Case cases[] = {
        {"one nanosecond later", 500000001, true},
        {"the same nanosecond", 500000000, false},
        {"one nanosecond earlier", 499999999, false},
    };
    const std::time_t second = std::time(nullptr) - 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(saveFileName, "save");
        writeFile(autosavePath(1), "autosave");
        const timespec save[2] = {{second, 500000000}, {second, 500000000}};
        const timespec autosave[2] = {{second, c.autosaveNs}, {second, c.autosaveNs}};
        ASSERT_EQ(utimensat(AT_FDCWD, saveFileName, save, 0), 0);
        ASSERT_EQ(utimensat(AT_FDCWD, autosavePath(1).c_str(), autosave, 0), 0);
        ::testing::internal::CaptureStdout();
        const bool announced = announceNewerAutosave();
        const std::string said = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(said.empty(), !c.announced) << said;
        EXPECT_EQ(unsavedGameWaiting(), c.announced);
    }
}

TEST_F(Autosaves, NothingIsWrittenWithoutChanges) {
    ::testing::internal::CaptureStdout();
    autosaveIfChanged();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(newestAutosave(), "");
}

// The state's bytes come from memory: no scratch file, so a full or
// read-only /tmp cannot lose the unsaved city.
TEST_F(Autosaves, TheStateIsWrittenAsTheSaveWritesIt) {
    addBuilding(commerces, 3, 4, 2, 1);
    ASSERT_TRUE(saveGameTo("written.pxo"));
    EXPECT_EQ(currentStateBytes(), readFile("written.pxo"));
}

}  // namespace
