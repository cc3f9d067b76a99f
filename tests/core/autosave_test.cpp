// The autosaves in the play folder: which name a session's unsaved play goes
// to, which unsaved game is offered (by the number each autosave carries and
// the save it grew from, never by file times), that a session where nothing
// was played leaves nothing, that only regular files count and that links
// are never written through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "shell/autosave.h"
#include "shell/demo_file.h"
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

// What an autosave number `n` grown from a save holding `saveText` holds.
std::string autosaveText(const std::string& body, long long n, const std::string& saveText) {
    return body + autosaveMarkLine(n, stateDigest(saveText));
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

    // Ends a session where the player placed one residence; what it printed.
    static std::string endWithPlay(AutosaveOutcome expected = AutosaveOutcome::written) {
        addBuilding(residences, 5, 5, 2, 0);
        notePlayed();
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(autosaveIfChanged(), expected);
        return ::testing::internal::GetCapturedStdout();
    }
};

struct SlotCase {
    const char* name;
    std::vector<long long> numbers;  // one per autosave name in order; -1: none there, 0: no mark
    const char* writesTo;
    long long writtenNumber;
};

class ChoosingTheName : public Autosaves, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ChoosingTheName, TheLowestNumberGoesOnlyWhenEveryNameIsTaken) {
    const SlotCase& c = GetParam();
    writeFile(saveFileName, "save");
    for (std::size_t i = 0; i < c.numbers.size(); ++i) {
        const std::string body = "autosave " + std::to_string(i + 1) + "\n";
        if (c.numbers[i] == 0) writeFile(autosavePath(static_cast<int>(i) + 1), body);
        if (c.numbers[i] > 0) writeFile(autosavePath(static_cast<int>(i) + 1), autosaveText(body, c.numbers[i], "save"));
    }
    chooseUnsavedGame();
    std::vector<std::string> before;
    for (int slot = 1; slot <= autosaveSlots; ++slot) before.push_back(readFile(autosavePath(slot)));
    EXPECT_NE(endWithPlay().find(std::string("written to ") + c.writesTo), std::string::npos);
    for (int slot = 1; slot <= autosaveSlots; ++slot) {
        if (autosavePath(slot) != c.writesTo) {
            EXPECT_EQ(readFile(autosavePath(slot)), before[slot - 1]) << slot;
        }
    }
    const std::string written = readFile(c.writesTo);
    EXPECT_NE(written.find("\n1\n0\n0\n0\n0\n"), std::string::npos) << "the residence is in it";
    AutosaveMark mark;
    ASSERT_TRUE(readAutosaveMark(c.writesTo, mark));
    EXPECT_EQ(mark.sequence, c.writtenNumber);
    EXPECT_EQ(mark.origin, stateDigest("save"));
}

INSTANTIATE_TEST_SUITE_P(Slots, ChoosingTheName, ::testing::Values(
    SlotCase{"NoneYet", {}, "Jogo_Salvo.autosave.pxo", 1},
    SlotCase{"BesideAnother", {4}, "Jogo_Salvo.autosave.2.pxo", 5},
    SlotCase{"IntoTheFirstGap", {3, -1, 1}, "Jogo_Salvo.autosave.2.pxo", 4},
    SlotCase{"BeyondFiveTheLowestNumberGoes", {5, 9, 2, 7, 4}, "Jogo_Salvo.autosave.3.pxo", 10},
    SlotCase{"AnOlderVersionsAutosaveIsTheLowest", {5, 9, 2, 0, 4}, "Jogo_Salvo.autosave.4.pxo", 10}),
    [](const auto& info) { return std::string(info.param.name); });

// Five autosaves of an older version, all number 0: the first is offered and
// is also the first of the lowest. A session's own play never takes its place.
TEST_F(Autosaves, TheOfferedGameIsNeverTheOneReplaced) {
    writeFile(saveFileName, "save");
    for (int slot = 1; slot <= autosaveSlots; ++slot) writeFile(autosavePath(slot), "older version " + std::to_string(slot) + "\n");
    chooseUnsavedGame();
    ASSERT_EQ(offeredAutosave(), autosavePath(1));
    EXPECT_NE(endWithPlay().find("written to Jogo_Salvo.autosave.2.pxo"), std::string::npos);
    EXPECT_EQ(readFile(autosavePath(1)), "older version 1\n");
}

TEST_F(Autosaves, TheAutosaveThisSessionContinuedIsTheOneItKeepsUpToDate) {
    writeFile(saveFileName, "save");
    writeFile(autosavePath(1), autosaveText("one\n", 1, "save"));
    writeFile(autosavePath(2), autosaveText("two\n", 2, "save"));
    noteStartState(autosavePath(1));
    // Nothing pressed: the continued game still keeps what time did to it.
    addBuilding(residences, 5, 5, 2, 0);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(autosaveIfChanged(), AutosaveOutcome::written);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("written to Jogo_Salvo.autosave.pxo"), std::string::npos);
    AutosaveMark mark;
    ASSERT_TRUE(readAutosaveMark(autosavePath(1), mark));
    EXPECT_EQ(mark.sequence, 3) << "it is the newest now";
    EXPECT_EQ(readFile(autosavePath(2)), autosaveText("two\n", 2, "save"));
}

// A session where no key of the game was pressed (s alone saves, it does not
// play) writes nothing, whatever time did to the city: five such sessions
// never bury the player's unsaved game.
TEST_F(Autosaves, ASessionWhereNothingWasPlayedLeavesNoAutosave) {
    writeFile(saveFileName, "save");
    writeFile(autosavePath(1), autosaveText("the player's city\n", 7, "save"));
    for (int session = 0; session < autosaveSlots + 1; ++session) {
        resetGame();
        chooseUnsavedGame();
        EXPECT_EQ(offeredAutosave(), autosavePath(1)) << session;
        noteStartState();
        addBuilding(residences, 1, 1, 2, 1);  // what the days did
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(autosaveIfChanged(), AutosaveOutcome::nothingToKeep);
        EXPECT_NE(::testing::internal::GetCapturedStdout().find("no autosave written"), std::string::npos);
    }
    for (int slot = 2; slot <= autosaveSlots; ++slot) EXPECT_FALSE(std::filesystem::exists(autosavePath(slot))) << slot;
}

struct OfferCase {
    const char* name;
    const char* save;        // nullptr: no save
    std::vector<std::string> autosaves;  // the text of each name in order; "": none
    const char* offered;     // "" none
    const char* passedOver;  // a piece of the line, or ""
};

class TheOffer : public Autosaves, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(TheOffer, IsTheNewestByNumberWhileItGrewFromTheSaveThereNow) {
    const OfferCase& c = GetParam();
    if (c.save) writeFile(saveFileName, c.save);
    // Written in order: the later names get the later file times, which must not count.
    for (std::size_t i = 0; i < c.autosaves.size(); ++i) {
        if (!c.autosaves[i].empty()) writeFile(autosavePath(static_cast<int>(i) + 1), c.autosaves[i]);
    }
    chooseUnsavedGame();
    EXPECT_EQ(offeredAutosave(), c.offered);
    EXPECT_EQ(unsavedGameWaiting(), std::string(c.offered) != "");
    if (*c.passedOver) {
        EXPECT_NE(passedOverNewest().find(c.passedOver), std::string::npos) << passedOverNewest();
    } else {
        EXPECT_EQ(passedOverNewest(), "");
    }
    ::testing::internal::CaptureStdout();
    announceUnsavedGame();
    const std::string said = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(said.find("holds an unsaved game") != std::string::npos, std::string(c.offered) != "") << said;
}

INSTANTIATE_TEST_SUITE_P(Autosaves, TheOffer, ::testing::Values(
    OfferCase{"None", "save", {}, "", ""},
    OfferCase{"TheHighestNumberNotTheLatestFile", "save",
              {autosaveText("a\n", 9, "save"), autosaveText("b\n", 3, "save")}, "Jogo_Salvo.autosave.pxo", ""},
    OfferCase{"EqualNumbersTakeTheFirstName", "save",
              {"", autosaveText("a\n", 4, "save"), autosaveText("b\n", 4, "save")}, "Jogo_Salvo.autosave.2.pxo", ""},
    OfferCase{"GrewFromASaveSavedOverSince", "newer save", {autosaveText("a\n", 2, "save")}, "", "grew from another save"},
    OfferCase{"NoSaveThenNoSaveNow", nullptr, {"a\n" + autosaveMarkLine(1, "-")}, "Jogo_Salvo.autosave.pxo", ""},
    OfferCase{"NoSaveThenButASaveNow", "save", {"a\n" + autosaveMarkLine(1, "-")}, "", "before there was a save"},
    OfferCase{"AnOlderVersionsAutosave", "save", {"a\n"}, "Jogo_Salvo.autosave.pxo", ""},
    OfferCase{"OnlyTheNewestIsWeighed", "save",
              {autosaveText("a\n", 1, "save"), autosaveText("b\n", 2, "other")}, "", "grew from another save"}),
    [](const auto& info) { return std::string(info.param.name); });

// Marks that are not the game's own count as no mark: number 0, origin unknown.
TEST_F(Autosaves, AMarkThatCannotBeReadIsNone) {
    const char* const tails[] = {
        "vilarota-autosave\n", "vilarota-autosave x -\n", "vilarota-autosave -3 -\n", "vilarota-autosave 0 -\n",
        "vilarota-autosave 99999999999999999999999 -\n", "vilarota-autosave 5\n", "vilarota-autosave 5x -\n",
    };
    for (const char* tail : tails) {
        SCOPED_TRACE(tail);
        writeFile(autosavePath(1), std::string("1\n2\n") + tail);
        AutosaveMark mark;
        ASSERT_TRUE(readAutosaveMark(autosavePath(1), mark));
        EXPECT_EQ(mark.sequence, 0);
        EXPECT_EQ(mark.origin, "");
    }
}

// A link or a pipe where an autosave would go is passed over: the changes
// go to the next name, and the file a link leads to is left alone.
TEST_F(Autosaves, ALinkOrPipeInAnAutosavesPlaceIsNeverWrittenThrough) {
    writeFile(saveFileName, "save");
    writeFile("notes.txt", "notes");
    ASSERT_EQ(symlink("notes.txt", autosavePath(1).c_str()), 0);
    ASSERT_EQ(mkfifo(autosavePath(2).c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    sayAutosavesPassedOver();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("Jogo_Salvo.autosave.pxo is a symbolic link, not a regular file"), std::string::npos) << said;
    EXPECT_NE(said.find("Jogo_Salvo.autosave.2.pxo is a FIFO (named pipe), not a regular file"), std::string::npos) << said;
    chooseUnsavedGame();
    EXPECT_EQ(offeredAutosave(), "");
    EXPECT_NE(endWithPlay().find("written to Jogo_Salvo.autosave.3.pxo"), std::string::npos);
    EXPECT_EQ(readFile("notes.txt"), "notes");
    EXPECT_EQ(readFile(saveFileName), "save");
}

// Every name taken by something else: the play can't be kept, and the
// caller is told why (Sair then asks the player).
TEST_F(Autosaves, WhenNoNameCanBeWrittenTheFailureSaysWhy) {
    writeFile("notes.txt", "notes");
    for (int slot = 1; slot <= autosaveSlots; ++slot) ASSERT_EQ(symlink("notes.txt", autosavePath(slot).c_str()), 0);
    addBuilding(residences, 5, 5, 2, 0);
    notePlayed();
    std::string why;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(autosaveIfChanged(&why), AutosaveOutcome::failed);
    ::testing::internal::GetCapturedStderr();
    EXPECT_NE(why.find("nao e um arquivo comum"), std::string::npos) << why;
    EXPECT_EQ(readFile("notes.txt"), "notes");
}

TEST_F(Autosaves, NothingIsWrittenTwiceOrWithoutChanges) {
    ::testing::internal::CaptureStdout();
    notePlayed();
    EXPECT_EQ(autosaveIfChanged(), AutosaveOutcome::nothingToKeep);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(std::filesystem::exists(autosavePath(1)));
    endWithPlay();
    const std::string first = readFile(autosavePath(1));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(autosaveIfChanged(), AutosaveOutcome::nothingToKeep);  // as Sair, then the end action
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(readFile(autosavePath(1)), first);
}

// The state's bytes come from memory: no scratch file, so a full or
// read-only /tmp cannot lose the unsaved city. The autosave is those bytes
// and its mark, which the save's loader passes by.
TEST_F(Autosaves, TheStateIsWrittenAsTheSaveWritesItAndLoadsBack) {
    addBuilding(commerces, 3, 4, 2, 1);
    ASSERT_TRUE(saveGameTo("written.pxo"));
    EXPECT_EQ(currentStateBytes(), readFile("written.pxo"));
    notePlayed();
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(autosaveIfChanged(), AutosaveOutcome::written);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(readFile(autosavePath(1)), readFile("written.pxo") + autosaveMarkLine(1, "-"));
    resetGame();
    EXPECT_EQ(loadGameFrom(autosavePath(1).c_str()).outcome, LoadOutcome::loaded);
    EXPECT_EQ(currentStateBytes(), readFile("written.pxo"));
}

}  // namespace
