// The save file as real systems leave it: a pipe, a device or a folder in its
// place, a link to a save kept elsewhere, a file far beyond any city, a damaged
// file and a temporary file left by a killed save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/clock.h"
#include "support/temp_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

std::time_t fixedTime() { return 1700000000; }

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

mode_t fileType(const std::string& path) {
    struct stat s;
    return lstat(path.c_str(), &s) == 0 ? (s.st_mode & S_IFMT) : 0;
}

mode_t permissions(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 ? (s.st_mode & 07777) : 0;
}

bool exists(const std::string& path) { return fileType(path) != 0; }

// A save of `trees` trees, one "1.000000" line per number, written as it goes.
void writeTreeSave(const std::string& path, int trees) {
    std::ofstream out(path, std::ios::binary);
    out << "0\n0\n0\n0\n100000000\n0\n0\n0\n0\n0\n" << trees << "\n0\n0.4\n0\n0\n0.3\n0\n1\n1\n2012\n";
    for (int i = 0; i < trees; ++i) out << "1.000000\n0.000000\n1.000000\n";
}

class SavePaths : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setCalendarSource(fixedTime);
        // A regression to a blocking open would hang the suite: end it instead.
        alarm(60);
    }
    void TearDown() override {
        alarm(0);
        resetGame();
        setCalendarSource(nullptr);
    }
    // Saves, returning what the save said on standard error.
    std::string saveTo(const std::string& path, bool expectOk) {
        ::testing::internal::CaptureStderr();
        bool ok = saveGameTo(path.c_str());
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, expectOk) << err;
        return err;
    }
    void smallCity(double money) {
        game.money = money;
        trees.push_back({3, 0, 7});
        game.treeCount = 1;
    }
    // Runs `check` in a child process to which `file` can't be read: mode
    // 0200, and, since root reads everything, as the user "nobody" given the
    // folder and the file when the test runs as root. The child removes its
    // folder before it ends (the death test runs the whole test again in
    // it). The test fails unless `check` returns 0; its other values name
    // the step that failed (10 and 11 are taken here).
    void expectWithUnreadable(const std::string& file, const std::function<int()>& check) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        auto unreadableThenCheck = [&]() -> int {
            const uid_t nobody = 65534;
            if (geteuid() == 0 && (chown(dir.path.c_str(), nobody, nobody) != 0 ||
                                   chown(file.c_str(), nobody, nobody) != 0 || setgid(nobody) != 0 ||
                                   setuid(nobody) != 0))
                return 10;
            if (chmod(file.c_str(), 0200) != 0) return 11;
            return check();
        };
        EXPECT_EXIT(
            {
                const int code = unreadableThenCheck();
                std::error_code ignored;
                std::filesystem::remove_all(dir.path, ignored);
                _exit(code);
            },
            ::testing::ExitedWithCode(0), "");
    }
    TempDir dir;
    std::string path = dir.file("Jogo_Salvo.pxo");
};

// ---------------------------------------------------------------- not a regular file

struct NotRegularCase {
    const char* name;
    const char* kind;  // as the message names it
    std::function<void(const std::string& path, const std::string& dir)> make;
};

class NotARegularFile : public SavePaths, public ::testing::WithParamInterface<NotRegularCase> {};

TEST_P(NotARegularFile, CountsAsNoSaveAndSIsRefusedWithoutReplacingIt) {
    const NotRegularCase& c = GetParam();
    c.make(path, dir.path.string());
    mode_t before = fileType(path);

    LoadResult r = loadGameFrom(path.c_str());
    EXPECT_EQ(r.outcome, LoadOutcome::newGame);
    EXPECT_TRUE(contains(r.message, path) && contains(r.message, c.kind) && contains(r.message, "not a regular file"))
        << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos);
    EXPECT_EQ(game.money, 100000000.0);

    smallCity(5);
    std::string err = saveTo(path, false);
    EXPECT_TRUE(contains(err, "could not save") && contains(err, c.kind)) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(fileType(path), before) << "replaced";
    EXPECT_FALSE(exists(path + ".tmp"));
}

void makeFifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }

INSTANTIATE_TEST_SUITE_P(Paths, NotARegularFile, ::testing::Values(
    NotRegularCase{"Fifo", "FIFO", [](const std::string& p, const std::string&) { makeFifo(p); }},
    NotRegularCase{"LinkToAFifoElsewhere", "FIFO", [](const std::string& p, const std::string& d) {
        makeFifo(d + "/pipe");
        ASSERT_EQ(symlink("pipe", p.c_str()), 0);
    }},
    NotRegularCase{"LinkToDevZero", "character device", [](const std::string& p, const std::string&) {
        ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0);
    }},
    NotRegularCase{"Folder", "directory", [](const std::string& p, const std::string&) {
        ASSERT_EQ(mkdir(p.c_str(), 0755), 0);
    }}),
    [](const ::testing::TestParamInfo<NotRegularCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- a save that can't be read

// A save the player may not read (its permission bits, or its owner) counts
// as no save with one line, and s never writes over it: it may be the only
// copy of the city. Root reads everything, so as root the check runs as
// the unprivileged user "nobody" in a child process.
TEST_F(SavePaths, AnUnreadableSaveIsReportedAndNeverReplaced) {
    writeTreeSave(path, 2);
    expectWithUnreadable(path, [&]() -> int {
        struct stat before {};
        stat(path.c_str(), &before);
        LoadResult r = loadGameFrom(path.c_str());
        if (r.outcome != LoadOutcome::newGame) return 12;
        if (!contains(r.message, path) || !contains(r.message, "can't be read") ||
            r.message.find('\n') != std::string::npos)
            return 13;
        smallCity(5);
        ::testing::internal::CaptureStderr();
        const bool saved = saveGameTo(path.c_str());
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (saved || !contains(err, "could not save") || !contains(err, "can't be read")) return 14;
        struct stat after {};
        stat(path.c_str(), &after);
        if (after.st_ino != before.st_ino || after.st_size != before.st_size || exists(path + ".tmp")) return 15;
        return 0;
    });
}

// The history beside the save is kept the same way: the game is saved, the
// history's line says why it is not, and the file is left as it is.
TEST_F(SavePaths, AnUnreadableHistoryBesideTheSaveIsNeverReplaced) {
    writeTreeSave(path, 2);
    const std::string history = dir.file("Jogo_Salvo.historico.csv");
    const std::string before = "month,year,money,population,residences,commerces,industries\n";
    writeFile(history, before);
    expectWithUnreadable(history, [&]() -> int {
        smallCity(5);
        ::testing::internal::CaptureStderr();
        const bool saved = saveGameTo(path.c_str());
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (!saved) return 12;
        const std::string said = "Vilarota: could not save the city's history to " + history + ": the file there";
        if (err.rfind(said + " can't be read", 0) != 0 || err.find('\n') != err.size() - 1) return 13;
        if (chmod(history.c_str(), 0600) != 0 || readFile(history) != before || exists(history + ".tmp")) return 14;
        return 0;
    });
}

// ---------------------------------------------------------------- links and permission bits

struct LinkCase {
    const char* name;
    const char* link;       // what Jogo_Salvo.pxo points to; nullptr: the save itself
    const char* innerLink;  // a second link, synced/current.pxo -> city.pxo, when set
    const char* target;     // the file that holds the save, relative to the test folder
    mode_t mode;            // its permission bits
};

class SaveThroughLink : public SavePaths, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SaveThroughLink, UpdatesTheTargetKeepsTheLinkAndTheMode) {
    const LinkCase& c = GetParam();
    ASSERT_EQ(mkdir(dir.file("synced").c_str(), 0755), 0);
    std::string target = dir.file(c.target);
    smallCity(111);
    ASSERT_TRUE(saveGameTo(target.c_str()));
    ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    if (c.link) {
        std::string link = c.link[0] == '@' ? dir.file(c.link + 1) : c.link;  // '@': absolute, in the test folder
        ASSERT_EQ(symlink(link.c_str(), path.c_str()), 0);
        if (c.innerLink) {
            ASSERT_EQ(symlink("city.pxo", dir.file(c.innerLink).c_str()), 0);
        }
    }

    resetGame();
    EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::loaded);
    EXPECT_EQ(game.money, 111);
    game.money = 222;
    saveTo(path, true);

    EXPECT_EQ(fileType(path), c.link ? S_IFLNK : S_IFREG);
    EXPECT_EQ(fileType(target), S_IFREG);
    EXPECT_EQ(permissions(target), c.mode);
    resetGame();
    loadGameFrom(target.c_str());
    EXPECT_EQ(game.money, 222) << "the target holds the new save";
    EXPECT_EQ(trees.size(), 1u);
    EXPECT_FALSE(exists(target + ".tmp"));
    EXPECT_FALSE(exists(path + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(Links, SaveThroughLink, ::testing::Values(
    LinkCase{"PlainFileHiddenFromOthers", nullptr, nullptr, "Jogo_Salvo.pxo", 0600},
    LinkCase{"PlainFileReadOnly", nullptr, nullptr, "Jogo_Salvo.pxo", 0444},
    LinkCase{"RelativeLink", "synced/city.pxo", nullptr, "synced/city.pxo", 0640},
    LinkCase{"AbsoluteLink", "@synced/city.pxo", nullptr, "synced/city.pxo", 0664},
    LinkCase{"LinkToALink", "synced/current.pxo", "synced/current.pxo", "synced/city.pxo", 0600}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST_F(SavePaths, ALinkToANewFileCreatesItInTheLinkedFolder) {
    ASSERT_EQ(mkdir(dir.file("synced").c_str(), 0755), 0);
    ASSERT_EQ(symlink("synced/new.pxo", path.c_str()), 0);
    EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::newGame);
    smallCity(7);
    saveTo(path, true);
    EXPECT_EQ(fileType(path), S_IFLNK);
    EXPECT_EQ(fileType(dir.file("synced/new.pxo")), S_IFREG);
}

TEST_F(SavePaths, ALinkIntoAMissingFolderOrALoopIsRefused) {
    for (const char* link : {"missing/city.pxo", "Jogo_Salvo.pxo"}) {
        SCOPED_TRACE(link);
        std::remove(path.c_str());
        ASSERT_EQ(symlink(link, path.c_str()), 0);
        EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::newGame);
        std::string err = saveTo(path, false);
        EXPECT_TRUE(contains(err, "could not save")) << err;
        EXPECT_EQ(fileType(path), S_IFLNK);
    }
}

// ---------------------------------------------------------------- the cap

TEST_F(SavePaths, AFileBeyondTheCapIsRefusedAndLeftAsItIs) {
    writeTreeSave(path, maxSavedRecords + 1);
    std::string before = readFile(path);
    LoadResult r = loadGameFrom(path.c_str());
    EXPECT_EQ(r.outcome, LoadOutcome::refused);
    EXPECT_TRUE(contains(r.message, path) && contains(r.message, "1000000 trees")) << r.message;
    EXPECT_TRUE(trees.empty());
    EXPECT_EQ(trees.capacity(), 0u) << "the memory is given back";
    EXPECT_EQ(game.treeCount, 0);
    EXPECT_EQ(readFile(path), before);
}

TEST_F(SavePaths, AFileAtTheCapLoadsWhole) {
    writeTreeSave(path, maxSavedRecords);
    EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::loaded);
    EXPECT_EQ(trees.size(), static_cast<std::size_t>(maxSavedRecords));
    EXPECT_EQ(game.treeCount, maxSavedRecords);

    // Numbers after the last record are not records of the kind: the file
    // is still at the cap, not beyond it.
    std::ofstream(path, std::ios::app) << "1.000000\n2.000000\n";
    resetGame();
    EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::loaded);
    EXPECT_EQ(trees.size(), static_cast<std::size_t>(maxSavedRecords));
}

// Counters beyond the cap over a file that ends early, or over text, are a
// damaged file, not an oversized one: what is there is loaded.
TEST_F(SavePaths, AHugeCounterOverFewRecordsIsDamagedNotRefused) {
    for (const char* tail : {"1\n2\n3\n", "1\n2\n3\nend\n4\n5\n6\n"}) {
        SCOPED_TRACE(tail);
        resetGame();
        writeFile(path, "0\n0\n0\n0\n5\n0\n0\n0\n0\n0\n2000000000\n0\n0.4\n0\n0\n0.3\n0\n1\n1\n2012\n" + std::string(tail));
        EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::damaged);
        EXPECT_EQ(trees.size(), 2u) << "the tree in progress is kept";
    }
}

// A number that never ends is not read to its end nor kept whole.
TEST_F(SavePaths, ANumberThatNeverEndsStopsTheReading) {
    writeFile(path, "1\n2\n3\n4\n" + std::string(20 << 20, '7') + "\n0\n");
    LoadResult r = loadGameFrom(path.c_str());
    EXPECT_EQ(r.outcome, LoadOutcome::damaged);
    EXPECT_EQ(game.car.heading, 4);
    EXPECT_EQ(game.money, 100000000.0);
}

#if !defined(__SANITIZE_ADDRESS__)
// Leaves a few megabytes of address space beyond what the process uses now.
void limitMemory() {
    long pages = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (4 << 20);
    rlimit limit{room, room};
    setrlimit(RLIMIT_AS, &limit);
}

// Memory running out while a large save loads is a refusal, not an abort.
// The load runs in a freshly started copy of this test, whose heap holds
// nothing freed by earlier tests.
TEST_F(SavePaths, RunningOutOfMemoryWhileLoadingIsARefusal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    writeTreeSave(path, 900000);
    EXPECT_EXIT(
        {
            limitMemory();
            LoadResult r = loadGameFrom(path.c_str());
            std::fprintf(stderr, "%s\n", r.message.c_str());
            _exit(r.outcome == LoadOutcome::refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Vilarota: not enough memory to load .*Jogo_Salvo.pxo; it is left as it is");
}
#endif

// ---------------------------------------------------------------- damaged saves and the backup

std::string header(const std::string& counts) {
    return "1\n2\n3\n45\n500\n7\n" + counts + "0.1\n0.5\n0.2\n0.1\n0.4\n0.2\n3\n4\n2020\n";
}

struct DamageCase {
    const char* name;
    std::string text;
    const char* reason;
};

class DamagedSaveBackup : public SavePaths, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSaveBackup, SaysSoAndTheFirstSaveKeepsTheOldFile) {
    const DamageCase& c = GetParam();
    writeFile(path, c.text);
    LoadResult r = loadGameFrom(path.c_str());
    EXPECT_EQ(r.outcome, LoadOutcome::damaged);
    EXPECT_TRUE(contains(r.message, path) && contains(r.message, c.reason) && contains(r.message, path + ".bak"))
        << r.message;
    EXPECT_EQ(r.message.find('\n'), std::string::npos);
    EXPECT_FALSE(exists(path + ".bak")) << "nothing is written before a save";

    saveTo(path, true);
    EXPECT_TRUE(exists(path + ".bak"));
    EXPECT_EQ(readFile(path + ".bak"), c.text);
    std::string first = readFile(path);
    EXPECT_NE(first, c.text);
    game.money = 3;
    saveTo(path, true);
    EXPECT_EQ(readFile(path + ".bak"), c.text) << "only the first save keeps a copy";
    EXPECT_FALSE(exists(path + ".tmp"));
    EXPECT_FALSE(exists(path + ".bak.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSaveBackup, ::testing::Values(
    DamageCase{"CutShort", header("2\n0\n0\n0\n0\n") + "9\n0\n8\n2\n1\n", "numbers end"},
    DamageCase{"TextInsteadOfANumber", header("0\n0\n0\n1\n0\n") + "1\nroad\n", "numbers end"},
    DamageCase{"EmptyFile", "", "numbers end"},
    DamageCase{"NotANumber", "1\n2\n3\n45\nnan\n7\n0\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n1\n2012\n", "refused"},
    DamageCase{"CounterOutOfRange", header("0\n0\n0\n0\n99999999999\n"), "refused"},
    DamageCase{"NegativeCounter", header("-5\n0\n0\n0\n0\n"), "refused"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(SavePaths, AnIntactSaveOrASaveElsewhereMakesNoBackup) {
    smallCity(9);
    ASSERT_TRUE(saveGameTo(path.c_str()));
    LoadResult r = loadGameFrom(path.c_str());
    EXPECT_EQ(r.outcome, LoadOutcome::loaded);
    EXPECT_EQ(r.message, "");
    saveTo(path, true);
    EXPECT_FALSE(exists(path + ".bak"));

    std::string damaged = dir.file("damaged.pxo");
    writeFile(damaged, "1\n2\n");
    EXPECT_EQ(loadGameFrom(damaged.c_str()).outcome, LoadOutcome::damaged);
    saveTo(path, true);
    EXPECT_FALSE(exists(damaged + ".bak"));
    EXPECT_FALSE(exists(path + ".bak"));
}

// The backup is of the damaged file that was loaded: another file moved to
// the save's name since (the damaged one still there elsewhere, so the new
// one has an inode of its own) is not it.
TEST_F(SavePaths, AFilePutInTheDamagedSavesPlaceIsNotBackedUp) {
    writeFile(path, "1\n2\n3\n");
    EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::damaged);
    ASSERT_EQ(std::rename(path.c_str(), dir.file("moved.pxo").c_str()), 0);
    writeFile(path, "put there since\n");
    saveTo(path, true);
    EXPECT_FALSE(exists(path + ".bak"));
    EXPECT_EQ(readFile(dir.file("moved.pxo")), "1\n2\n3\n");
}

TEST_F(SavePaths, ADamagedSaveBehindALinkIsKeptBesideItsTarget) {
    ASSERT_EQ(mkdir(dir.file("synced").c_str(), 0755), 0);
    std::string target = dir.file("synced/city.pxo");
    writeFile(target, "1\n2\n3\n");
    ASSERT_EQ(symlink("synced/city.pxo", path.c_str()), 0);
    EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::damaged);
    saveTo(path, true);
    EXPECT_EQ(readFile(target + ".bak"), "1\n2\n3\n");
    EXPECT_EQ(fileType(path), S_IFLNK);
}

// ---------------------------------------------------------------- a killed save

TEST_F(SavePaths, AStaleTemporaryFileIsRemovedAtStartUp) {
    enum class Save { none, file, fifo };
    for (Save save : {Save::none, Save::file, Save::fifo}) {
        SCOPED_TRACE(static_cast<int>(save));
        std::remove(path.c_str());
        if (save == Save::file) writeFile(path, header("0\n0\n0\n0\n0\n"));
        if (save == Save::fifo) makeFifo(path);
        writeFile(path + ".tmp", std::string(100000, '1'));
        loadGameFrom(path.c_str());
        EXPECT_FALSE(exists(path + ".tmp"));
    }
    ASSERT_EQ(mkdir((path + ".tmp").c_str(), 0755), 0);
    loadGameFrom(path.c_str());
    EXPECT_EQ(fileType(path + ".tmp"), S_IFDIR) << "only files are removed";
}

// A link left as the temporary file goes too, without touching what it
// leads to; left there, it would make every later save fail (the temporary
// file is created only where nothing is).
TEST_F(SavePaths, AStaleTemporaryLinkIsRemovedAtStartUpAndSavesSucceed) {
    writeFile(dir.file("elsewhere.pxo"), "kept");
    for (const char* leadsTo : {"elsewhere.pxo", "missing.pxo"}) {
        SCOPED_TRACE(leadsTo);
        ASSERT_EQ(symlink(leadsTo, (path + ".tmp").c_str()), 0);
        loadGameFrom(path.c_str());
        EXPECT_FALSE(exists(path + ".tmp"));
        smallCity(5);
        saveTo(path, true);
        EXPECT_EQ(fileType(path), S_IFREG);
        std::remove((path + ".tmp").c_str());
    }
    EXPECT_EQ(readFile(dir.file("elsewhere.pxo")), "kept");
}

// ---------------------------------------------------------------- the console lines

class InPlayFolder : public SavePaths {
protected:
    void SetUp() override {
        SavePaths::SetUp();
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(home), 0);
        SavePaths::TearDown();
    }
    char home[4096] = {};
};

// The folder is named in full: the play folder may be far from where the
// game was started.
TEST_F(InPlayFolder, SavingWithSSaysWhereInOneLine) {
    ::testing::internal::CaptureStdout();
    saveGame();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Jogo salvo em " + dir.path.string() + "/Jogo_Salvo.pxo\n");
    EXPECT_TRUE(exists("Jogo_Salvo.pxo"));
}

TEST_F(InPlayFolder, StartUpSaysWhatItFoundInOneLine) {
    struct Case { const char* text; LoadOutcome outcome; const char* says; };
    const Case cases[] = {
        {nullptr, LoadOutcome::newGame, ""},
        {"0\n0\n0\n0\n5\n0\n0\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n1\n2012\n", LoadOutcome::loaded, ""},
        {"0\n0\n", LoadOutcome::damaged, "Vilarota: Jogo_Salvo.pxo is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        std::remove("Jogo_Salvo.pxo");
        if (c.text) writeFile("Jogo_Salvo.pxo", c.text);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(loadGame(), c.outcome);
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.says[0] ? 1 : 0) << err;
    }
}

}  // namespace
