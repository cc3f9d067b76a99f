// The city's history: rows recorded at month ends, written beside the save
// and read back bit for bit, and every file that can't be trusted refused
// whole, without blocking, and kept as ".bak" before it is written over.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "platform/audio.h"
#include "platform/clock.h"
#include "shell/game_loop.h"
#include "support/temp_dir.h"
#include "world/game_state.h"
#include "world/history.h"
#include "world/messages.h"
#include "world/save_file.h"

namespace {

std::time_t fixedTime() { return 1700000000; }

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void record(int month, int year, double money, double population, int r = 0, int c = 0, int i = 0) {
    game.month = month;
    game.year = year;
    game.money = money;
    game.population = population;
    game.residenceCount = r;
    game.commerceCount = c;
    game.industryCount = i;
    recordMonthEnd();
}

std::string header() { return std::string(historyHeader) + "\n"; }

// `count` well-formed data lines after the header.
std::string historyText(std::size_t count) {
    std::string text = header();
    for (std::size_t i = 0; i < count; ++i) text += std::to_string(i % 12 + 1) + ",2012,1.5,2,3,4,5\n";
    return text;
}

class History : public ::testing::Test {
protected:
    void SetUp() override { resetGame(); }
    void TearDown() override { resetGame(); }
    HistoryLoad load(const std::string& text) {
        writeFile(path, text);
        return loadHistoryFrom(path.c_str());
    }
    TempDir dir;
    std::string path = dir.file("Jogo_Salvo.historico.csv");
};

TEST_F(History, PathBesideTheSave) {
    const struct {
        const char* save;
        const char* history;
    } cases[] = {
        {"Jogo_Salvo.pxo", "Jogo_Salvo.historico.csv"},
        {"Jogo_Salvo.autosave.2.pxo", "Jogo_Salvo.autosave.2.historico.csv"},
        {"/tmp/a.pxo/b.pxo", "/tmp/a.pxo/b.historico.csv"},
        {"semextensao", "semextensao.historico.csv"},
        {".pxo", ".historico.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(historyPathFor(c.save), c.history) << c.save;
}

TEST_F(History, TrickyNumbersComeBackBitForBit) {
    const double values[] = {0.0,
                             -0.0,
                             0.1,
                             1.0 / 3,
                             100000000.0,
                             -123456789.123456789,
                             std::nextafter(1.0, 2.0),
                             DBL_MAX,
                             -DBL_MAX,
                             DBL_MIN,
                             std::numeric_limits<double>::denorm_min(),
                             1e300,
                             -1e-300,
                             9007199254740993.0,
                             2.5e-8};
    int n = 0;
    for (double v : values) {
        record(n % 12 + 1, 2012 + n, v, std::fabs(v), n, 2 * n, 3 * n);
        ++n;
    }
    const std::vector<MonthRecord> written = cityHistory();
    ASSERT_TRUE(saveHistoryTo(path.c_str()));
    EXPECT_EQ(readFile(path).substr(0, header().size()), header());

    clearHistory();
    HistoryLoad r = loadHistoryFrom(path.c_str());
    EXPECT_EQ(r.outcome, HistoryOutcome::loaded);
    EXPECT_EQ(r.message, "");
    ASSERT_EQ(cityHistory().size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        const MonthRecord& a = written[i];
        const MonthRecord& b = cityHistory()[i];
        EXPECT_TRUE(sameBits(a.money, b.money)) << "row " << i << ": " << a.money << " came back as " << b.money;
        EXPECT_TRUE(sameBits(a.population, b.population)) << "row " << i;
        EXPECT_EQ(std::make_tuple(a.month, a.year, a.residences, a.commerces, a.industries),
                  std::make_tuple(b.month, b.year, b.residences, b.commerces, b.industries));
    }
}

TEST_F(History, AMissingFileIsAnEmptyHistoryWithoutAWord) {
    record(3, 2012, 1, 1);
    HistoryLoad r = loadHistoryFrom(path.c_str());
    EXPECT_EQ(r.outcome, HistoryOutcome::missing);
    EXPECT_EQ(r.message, "");
    EXPECT_TRUE(cityHistory().empty());
}

TEST_F(History, WellFormedVariantsLoad) {
    const struct {
        const char* name;
        std::string text;
        std::size_t rows;
    } cases[] = {
        {"header only", header(), 0},
        {"CRLF endings", std::string(historyHeader) + "\r\n2,2012,10.5,3,1,0,0\r\n3,2012,-4,0,1,1,1\r\n", 2},
        {"no final newline", header() + "2,2012,10.5,3,1,0,0", 1},
        {"negative money, exponent", header() + "12,2013,-1.5e+300,1e300,0,0,0\n", 1},
    };
    for (const auto& c : cases) {
        HistoryLoad r = load(c.text);
        EXPECT_EQ(r.outcome, HistoryOutcome::loaded) << c.name << ": " << r.message;
        EXPECT_EQ(cityHistory().size(), c.rows) << c.name;
    }
    load(std::string(historyHeader) + "\r\n2,2012,10.5,3,1,0,0\r\n");
    ASSERT_EQ(cityHistory().size(), 1u);
    EXPECT_EQ(cityHistory()[0].industries, 0);  // the \r is not part of the last field
}

TEST_F(History, UntrustworthyFilesAreRefusedWholeAndNamed) {
    const std::string good = "2,2012,10.5,3,1,0,0\n";
    const struct {
        const char* name;
        std::string text;
        const char* why;  // part of the message
    } cases[] = {
        {"empty file", "", "is damaged (it is empty"},
        {"no header", good, "line 1: it is not the header"},
        {"other header", "mes,ano,dinheiro\n" + good, "line 1"},
        {"six fields", header() + good + "2,2012,10.5,3,1,0\n", "line 3: it has 6 fields"},
        {"eight fields", header() + "2,2012,10.5,3,1,0,0,0\n", "line 2: it has 8 fields"},
        {"empty line", header() + "\n" + good, "line 2: it has 1 field where 7"},
        {"bad money", header() + "2,2012,dez,3,1,0,0\n", "line 2: the money is not a finite number"},
        {"NaN money", header() + "2,2012,nan,3,1,0,0\n", "the money is not a finite number"},
        {"infinite population", header() + "2,2012,1,inf,1,0,0\n", "the population is not a finite number"},
        {"overflowing money", header() + "2,2012,1e999,3,1,0,0\n", "the money is not a finite number"},
        {"trailing garbage", header() + "2,2012,10.5,3,1,0,0x\n", "the industries is not a whole number"},
        {"garbage after a number", header() + "2,2012,10.5abc,3,1,0,0\n", "the money is not a finite number"},
        {"blank before a number", header() + "2,2012, 10.5,3,1,0,0\n", "the money"},
        {"month 0", header() + "0,2012,10.5,3,1,0,0\n", "the month is not from 1 to 12"},
        {"month 13", header() + "13,2012,10.5,3,1,0,0\n", "the month is not from 1 to 12"},
        {"fractional month", header() + "2.5,2012,10.5,3,1,0,0\n", "the month is not a whole number"},
        {"int overflow", header() + "2,2012,10.5,3,2147483648,0,0\n", "the residences is not a whole number"},
        {"negative count", header() + "2,2012,10.5,3,1,-1,0\n", "a building count is negative"},
        {"negative population", header() + "2,2012,10.5,-3,1,1,0\n", "the population is negative"},
        {"bad line after good ones", historyText(11) + "2,2012,,3,1,0,0\n", "line 13: the money"},
        {"NUL inside", header() + std::string("2,2012,1\0,3,1,0,0\n", 19), "the money"},
    };
    for (const auto& c : cases) {
        record(5, 2012, 7, 7);  // a history in memory that the refusal must drop
        HistoryLoad r = load(c.text);
        EXPECT_EQ(r.outcome, HistoryOutcome::refused) << c.name;
        EXPECT_TRUE(cityHistory().empty()) << c.name;
        EXPECT_NE(r.message.find(c.why), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << c.name;
        EXPECT_EQ(r.message.rfind("Vilarota: " + path + " ", 0), 0u) << c.name << ": " << r.message;
        EXPECT_NE(r.message.find("kept as " + path + ".bak"), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(readFile(path), c.text) << c.name << ": the file was changed";
    }
}

TEST_F(History, TheMonthCapIsAHundredThousandRows) {
    HistoryLoad atCap = load(historyText(maxHistoryMonths));
    EXPECT_EQ(atCap.outcome, HistoryOutcome::loaded) << atCap.message;
    EXPECT_EQ(cityHistory().size(), maxHistoryMonths);

    HistoryLoad beyond = load(historyText(maxHistoryMonths + 1));
    EXPECT_EQ(beyond.outcome, HistoryOutcome::refused);
    EXPECT_NE(beyond.message.find("more than 100000 months"), std::string::npos) << beyond.message;
    EXPECT_TRUE(cityHistory().empty());
}

TEST_F(History, AFullHistoryDropsItsOldestRow) {
    for (std::size_t i = 0; i <= maxHistoryMonths; ++i) record(1, static_cast<int>(i), 0, 0);
    ASSERT_EQ(cityHistory().size(), maxHistoryMonths);
    EXPECT_EQ(cityHistory().front().year, 1);
    EXPECT_EQ(cityHistory().back().year, static_cast<int>(maxHistoryMonths));
    // What is written is what a load takes back.
    ASSERT_TRUE(saveHistoryTo(path.c_str()));
    EXPECT_EQ(loadHistoryFrom(path.c_str()).outcome, HistoryOutcome::loaded);
}

TEST_F(History, AFileBeyondTheByteCapIsRefusedUnread) {
    writeFile(path, header());
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(maxHistoryBytes) + 1), 0);
    HistoryLoad r = loadHistoryFrom(path.c_str());
    EXPECT_EQ(r.outcome, HistoryOutcome::refused);
    EXPECT_NE(r.message.find("larger than 16 MB"), std::string::npos) << r.message;
    EXPECT_TRUE(cityHistory().empty());
}

TEST_F(History, PipesAndFoldersAreRefusedWithoutWaitingAndNeverWritten) {
    const std::string fifo = dir.file("fifo.historico.csv");
    const std::string folder = dir.file("folder.historico.csv");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const struct {
        std::string path;
        const char* kind;
    } cases[] = {{fifo, "a FIFO (named pipe), not a regular file"}, {folder, "a directory, not a regular file"}};
    for (const auto& c : cases) {
        record(5, 2012, 7, 7);
        HistoryLoad r = loadHistoryFrom(c.path.c_str());
        EXPECT_EQ(r.outcome, HistoryOutcome::refused) << c.path;
        EXPECT_NE(r.message.find(c.kind), std::string::npos) << r.message;
        // Neither line promises a ".bak" that no save will make.
        EXPECT_EQ(r.message.find(".bak"), std::string::npos) << r.message;
        EXPECT_EQ(r.screen, c.path + " nao e um arquivo comum: o grafico comeca agora, e o historico nao sera salvo ali");
        EXPECT_TRUE(cityHistory().empty());
        record(6, 2012, 7, 7);
        EXPECT_FALSE(saveHistoryTo(c.path.c_str())) << c.path;
    }
    struct stat s;
    ASSERT_EQ(lstat(fifo.c_str(), &s), 0);
    EXPECT_TRUE(S_ISFIFO(s.st_mode));
    EXPECT_NE(access((fifo + ".bak").c_str(), F_OK), 0);
}

TEST_F(History, ARefusedFileIsMovedToBakOnceBeforeItIsWrittenOver) {
    const std::string damaged = header() + "2,2012,oops,3,1,0,0\n";
    ASSERT_EQ(load(damaged).outcome, HistoryOutcome::refused);
    record(3, 2012, 1.25, 2);
    ASSERT_TRUE(saveHistoryTo(path.c_str()));
    EXPECT_EQ(readFile(path + ".bak"), damaged);
    EXPECT_EQ(readFile(path), header() + "3,2012,1.25,2,0,0,0\n");

    // Only once: the next save leaves the backup alone.
    record(4, 2012, 2.5, 2);
    ASSERT_TRUE(saveHistoryTo(path.c_str()));
    EXPECT_EQ(readFile(path + ".bak"), damaged);
    EXPECT_EQ(loadHistoryFrom(path.c_str()).outcome, HistoryOutcome::loaded);
    EXPECT_EQ(cityHistory().size(), 2u);
}

TEST_F(History, OnlyTheRefusedFileItselfIsMoved) {
    const std::string other = dir.file("Outro.historico.csv");
    writeFile(other, "old other\n");
    const struct {
        const char* name;
        std::function<void()> between;  // after the refusal, before the save
        std::string saveTo;
    } cases[] = {
        {"a save to another file", [] {}, other},
        // The refused file is moved aside, not removed: a removed file's
        // inode may be given straight to the new one.
        {"a file put in its place", [&] { rename(path.c_str(), (path + ".moved").c_str()); writeFile(path, "put there since\n"); }, path},
        {"a history cleared since", [] { clearHistory(); }, path},
    };
    for (const auto& c : cases) {
        unlink((path + ".bak").c_str());
        ASSERT_EQ(load("damaged\n").outcome, HistoryOutcome::refused);
        c.between();
        ASSERT_TRUE(saveHistoryTo(c.saveTo.c_str())) << c.name;
        EXPECT_NE(access((path + ".bak").c_str(), F_OK), 0) << c.name;
    }
}

// A history is the game's own file: a link in its place is refused like a
// pipe, with its line, and the file it leads to is never written.
TEST_F(History, ALinkInItsPlaceIsRefusedAndNeverWrittenThrough) {
    const std::string real = dir.file("real.historico.csv");
    ASSERT_EQ(symlink("real.historico.csv", path.c_str()), 0);
    writeFile(real, "damaged\n");
    HistoryLoad r = loadHistoryFrom(path.c_str());
    EXPECT_EQ(r.outcome, HistoryOutcome::refused);
    EXPECT_NE(r.message.find("a symbolic link, not a regular file"), std::string::npos) << r.message;
    record(2, 2012, 1, 1);
    EXPECT_FALSE(saveHistoryTo(path.c_str()));
    struct stat s;
    ASSERT_EQ(lstat(path.c_str(), &s), 0);
    EXPECT_TRUE(S_ISLNK(s.st_mode));
    EXPECT_EQ(readFile(real), "damaged\n");
    EXPECT_NE(access((real + ".bak").c_str(), F_OK), 0);
    EXPECT_NE(access((path + ".bak").c_str(), F_OK), 0);
}

TEST_F(History, TravelsWithTheSave) {
    const std::string save = dir.file("Jogo_Salvo.pxo");
    record(2, 2012, 1.5, 3);
    record(3, 2012, -2.5, 4);
    ASSERT_TRUE(saveGameTo(save.c_str()));
    EXPECT_EQ(readFile(path), header() + "2,2012,1.5,3,0,0,0\n3,2012,-2.5,4,0,0,0\n");

    resetGame();
    LoadResult loaded = loadGameFrom(save.c_str());
    EXPECT_EQ(loaded.outcome, LoadOutcome::loaded);
    EXPECT_EQ(loaded.historyMessage, "");
    ASSERT_EQ(cityHistory().size(), 2u);
    EXPECT_EQ(cityHistory()[1].money, -2.5);

    // A damaged history beside a good save says so, and the city loads.
    writeFile(path, "damaged\n");
    loaded = loadGameFrom(save.c_str());
    EXPECT_EQ(loaded.outcome, LoadOutcome::loaded);
    EXPECT_NE(loaded.historyMessage.find("is damaged (line 1"), std::string::npos) << loaded.historyMessage;
    EXPECT_TRUE(cityHistory().empty());
    ASSERT_TRUE(saveGameTo(save.c_str()));
    EXPECT_EQ(readFile(path + ".bak"), "damaged\n");

    // Without a save, a new game starts without a history, whatever lies beside it.
    unlink(save.c_str());
    record(4, 2012, 1, 1);
    loaded = loadGameFrom(save.c_str());
    EXPECT_EQ(loaded.outcome, LoadOutcome::newGame);
    EXPECT_TRUE(cityHistory().empty());
}

// `rows` month-end rows, one month after another from `first`.
std::string rowsFrom(CalendarMonth first, int count) {
    std::string text;
    for (CalendarMonth m = first; count > 0; --count, m = monthAfter(m))
        text += std::to_string(m.month) + "," + std::to_string(m.year) + ",1000.5,250,1,1,1\n";
    return text;
}

// A save of an empty city on a given date, with the history beside it.
class HistoryOfASave : public History {
protected:
    void saveOn(int month, int year) {
        game.month = month;
        game.year = year;
        ASSERT_TRUE(saveGameTo(save.c_str()));
        resetGame();
    }
    // Loads the save as the start-up does, with its lines on the console and the screen.
    LoadResult loadAndReport() {
        clearMessages();
        ::testing::internal::CaptureStderr();
        LoadResult r = loadGameFrom(save.c_str());
        reportLoad(save.c_str(), r);
        console = ::testing::internal::GetCapturedStderr();
        return r;
    }
    std::string save = dir.file("Jogo_Salvo.pxo");
    std::string console;
};

// Rows written by another city, or spliced from two, can't be the month ends
// of the save they lie beside: refused in one line, left as they are until
// the next save moves them to ".bak", and the history starts from the save.
TEST_F(HistoryOfASave, AnotherCitysHistoryIsRefusedKeptAndNamedOnce) {
    const struct {
        const char* name;
        std::string rows;
        const char* why;
    } cases[] = {
        {"later years", rowsFrom({1, 2029}, 27), "(it ends in 03/2031, and the save is in 05/2012)"},
        {"earlier years", rowsFrom({1, 2010}, 15), "(it ends in 03/2011, and the save is in 05/2012)"},
        {"the same month a year on", rowsFrom({5, 2013}, 1), "(it ends in 05/2013, and the save is in 05/2012)"},
        {"a month left out", rowsFrom({2, 2012}, 2) + rowsFrom({5, 2012}, 1), "(line 4: 05/2012 does not follow 03/2012)"},
        {"two cities spliced", rowsFrom({4, 2030}, 2) + rowsFrom({4, 2012}, 2), "(line 4: 04/2012 does not follow 05/2030)"},
        {"a year left out", rowsFrom({12, 2010}, 2) + rowsFrom({2, 2012}, 4), "(line 4: 02/2012 does not follow 01/2011)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink((path + ".bak").c_str());
        saveOn(5, 2012);
        const std::string foreign = header() + c.rows;
        writeFile(path, foreign);

        LoadResult r = loadAndReport();
        EXPECT_EQ(r.outcome, LoadOutcome::loaded);
        EXPECT_EQ(std::make_tuple(game.month, game.year), std::make_tuple(5, 2012));
        EXPECT_TRUE(cityHistory().empty());
        EXPECT_EQ(console, "Vilarota: " + path + " is not the history of this save's city " + c.why +
                               "; the graph starts now, and the file is kept as " + path + ".bak\n");
        EXPECT_EQ(visibleMessages(), std::vector<std::string>{path + " nao e o historico deste jogo: o grafico comeca "
                                                                     "agora, e o arquivo fica guardado como " +
                                                              path + ".bak"});
        EXPECT_EQ(readFile(path), foreign) << "the refused file is left as it is until the next save";

        // The next month end starts the history from the loaded month.
        record(6, 2012, 1, 2);
        ASSERT_TRUE(saveGameTo(save.c_str()));
        EXPECT_EQ(readFile(path + ".bak"), foreign);
        EXPECT_EQ(readFile(path), header() + "6,2012,1,2,0,0,0\n");
    }
}

// What this game writes beside its save loads back with it, and so do the
// histories of the same city written before the check existed: the rows are
// consecutive month ends ending in the save's month.
TEST_F(HistoryOfASave, TheSavesOwnHistoryLoads) {
    const int last = std::numeric_limits<int>::max();
    const struct {
        const char* name;
        CalendarMonth save;
        std::string rows;
        std::size_t count;
    } cases[] = {
        {"no month ended yet", {1, 2012}, "", 0},
        {"one month", {2, 2012}, rowsFrom({2, 2012}, 1), 1},
        {"across the turn of two years", {3, 2014}, rowsFrom({2, 2012}, 26), 26},
        {"the calendar's last year", {12, last}, rowsFrom({11, last}, 4), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveOn(c.save.month, c.save.year);
        writeFile(path, header() + c.rows);
        LoadResult r = loadAndReport();
        EXPECT_EQ(r.outcome, LoadOutcome::loaded);
        EXPECT_EQ(r.historyMessage, "");
        EXPECT_EQ(console, "");
        EXPECT_EQ(cityHistory().size(), c.count);
    }
    // Played on and saved, the history still loads with its save.
    saveOn(5, 2012);
    record(6, 2012, 1, 1);
    record(7, 2012, 2, 2);
    ASSERT_TRUE(saveGameTo(save.c_str()));
    resetGame();
    EXPECT_EQ(loadAndReport().historyMessage, "");
    EXPECT_EQ(cityHistory().size(), 2u);
}

// With no save, a history found in its place belongs to no city: the first
// save there moves it to ".bak" whole instead of emptying it, whether the
// start found it (and said so) or the game came from elsewhere (an autosave).
TEST_F(HistoryOfASave, AHistoryWithoutItsSaveIsKeptAsBak) {
    const std::string old = header() + rowsFrom({2, 2012}, 30);
    const std::string kept = "the file is kept as " + path + ".bak";
    const struct {
        const char* name;
        bool startFindsIt;
        std::string atSave;  // the console line of the first save
    } cases[] = {
        {"said at the start", true, ""},
        {"said at the first save", false, "Vilarota: " + path + " lay beside no save; it is kept as " + path + ".bak\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlink(save.c_str());
        unlink((path + ".bak").c_str());
        writeFile(path, old);
        if (c.startFindsIt) {
            LoadResult r = loadAndReport();
            EXPECT_EQ(r.outcome, LoadOutcome::newGame);
            EXPECT_TRUE(cityHistory().empty());
            EXPECT_EQ(console, "Vilarota: " + path + " has no save beside it; the graph starts now, and " + kept + "\n");
            EXPECT_EQ(visibleMessages(), std::vector<std::string>{path + " nao tem jogo salvo ao lado: o grafico comeca "
                                                                         "agora, e o arquivo fica guardado como " +
                                                                  path + ".bak"});
            EXPECT_EQ(readFile(path), old);
        }
        record(3, 2012, 1, 2);
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(saveGameTo(save.c_str()));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.atSave);
        EXPECT_EQ(readFile(path + ".bak"), old);
        EXPECT_EQ(readFile(path), header() + "3,2012,1,2,0,0,0\n");
        resetGame();
    }
    // Without a history either, a new game says nothing.
    unlink(save.c_str());
    unlink(path.c_str());
    EXPECT_EQ(loadAndReport().historyMessage, "");
    EXPECT_EQ(console, "");
}

class HistoryTicks : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setCalendarSource(fixedTime);
        setAudioBackend(recordingAudioBackend());
        game.viewMode = 3;  // the walker: ticks move nothing unless keys are held
    }
    void TearDown() override {
        setCalendarSource(nullptr);
        setAudioBackend(nullptr);
        resetGame();
    }
};

TEST_F(HistoryTicks, AMonthEndRecordsOneRowAfterTheEconomy) {
    record(9, 1999, 1, 1);
    resetGame();
    EXPECT_TRUE(cityHistory().empty());
    game.population = 100;  // pays 1000 at the month end
    for (int i = 0; i < 31 * 1000; ++i) tick();
    ASSERT_EQ(cityHistory().size(), 1u);
    const MonthRecord& r = cityHistory()[0];
    EXPECT_EQ(r.month, 2);
    EXPECT_EQ(r.year, 2012);
    EXPECT_EQ(r.money, 100000000.0 + 1000);
    EXPECT_EQ(r.money, game.money);
    EXPECT_EQ(r.population, 0);
    EXPECT_EQ(std::make_tuple(r.residences, r.commerces, r.industries), std::make_tuple(0, 0, 0));
}

TEST_F(HistoryTicks, ATurnOfTheYearIsRecordedAsJanuary) {
    game.month = 12;
    game.day = 30;
    game.tickInDay = 999;
    tick();
    ASSERT_EQ(cityHistory().size(), 1u);
    EXPECT_EQ(cityHistory()[0].month, 1);
    EXPECT_EQ(cityHistory()[0].year, 2013);
}


// An empty city's save with the given header values (car, money, population,
// no records, colours, date), as a player's editor might leave it.
std::string saveText(const std::string& money, const std::string& population, const std::string& date) {
    return "0\n0\n0\n0\n" + money + "\n" + population + "\n0\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n" + date + "\n";
}

// Whatever the loader takes, the game never writes what it then refuses: a
// save with an odd date or extreme money is loaded, played through a month
// end and saved, and the save and its history load back whole.
TEST_F(HistoryTicks, WhatTheLoaderTakesStaysWritableThroughAMonthEnd) {
    const std::string most = "179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368.000000";
    const std::string least = "-" + most;
    const struct {
        const char* name;
        std::string save;
        LoadOutcome loaded;  // how the first load takes it
        double money;         // after the month end
        int month, year;      // after the month end
    } cases[] = {
        {"month 13", saveText("500", "0", "30\n13\n2012"), LoadOutcome::damaged, 500, 2, 2012},
        {"month 0", saveText("500", "0", "30\n0\n2012"), LoadOutcome::damaged, 500, 2, 2012},
        {"day 31", saveText("500", "0", "31\n4\n2012"), LoadOutcome::damaged, 500, 5, 2012},
        {"negative day", saveText("500", "0", "-7\n4\n2012"), LoadOutcome::damaged, 500, 5, 2012},
        {"negative year", saveText("500", "0", "30\n4\n-1"), LoadOutcome::damaged, 500, 5, 2012},
        {"the last year's last day", saveText("500", "0", "30\n12\n2147483647"), LoadOutcome::loaded, 500, 12, 2147483647},
        {"the largest money", saveText(most, "0", "30\n4\n2012"), LoadOutcome::loaded, DBL_MAX, 5, 2012},
        {"a population that pays beyond it", saveText("1", most, "30\n4\n2012"), LoadOutcome::loaded, DBL_MAX, 5, 2012},
        {"the least money", saveText(least, least, "30\n4\n2012"), LoadOutcome::loaded, -DBL_MAX, 5, 2012},
    };
    TempDir dir;
    const std::string save = dir.file("Jogo_Salvo.pxo");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGame();
        unlink(historyPathFor(save).c_str());
        writeFile(save, c.save);
        ASSERT_EQ(loadGameFrom(save.c_str()).outcome, c.loaded);
        game.viewMode = 3;
        for (int i = 0; i < 31 * 1000 && cityHistory().empty(); ++i) tick();
        ASSERT_EQ(cityHistory().size(), 1u);
        EXPECT_EQ(game.money, c.money);
        EXPECT_EQ(std::make_tuple(game.month, game.year), std::make_tuple(c.month, c.year));
        ASSERT_TRUE(saveGameTo(save.c_str()));
        const std::string written = readFile(save);

        resetGame();
        LoadResult again = loadGameFrom(save.c_str());
        EXPECT_EQ(again.outcome, LoadOutcome::loaded) << written;
        EXPECT_EQ(again.historyMessage, "");
        ASSERT_EQ(cityHistory().size(), 1u);
        EXPECT_EQ(cityHistory()[0].money, c.money);
        EXPECT_EQ(saveGameBytes(), written) << "loaded back as it was written";
        unlink((save + ".bak").c_str());
    }
}

}  // namespace
