/*
 * Checks how the city game is written to a one-value-per-line text file and read back. The game
 * lives in globals (game, residences, roads and so on), so the fixture resets them around each
 * test and pins the calendar to a fixed time. Tests fill the globals, call save() to get the
 * file's text, and hand that or hand-written text to load(), then inspect the globals again. The
 * text is judged against literal lines, an independent fscanf reader, or a second save. Later
 * tests feed in damaged files, block a save, and kill a process while it saves.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/game_rand.h"
#include "support/temp_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "vehicle/camera.h"
#include "world/save_file.h"

namespace {

// The loader's random growth values depend on the clock, so a constant time makes them repeatable.
// A test below seeds with this same value to predict them.
std::time_t fixedTime() { return 1700000000; }

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        resetGame();
        setCalendarSource(fixedTime);
    }
    void TearDown() override {
        resetGame();
        setCalendarSource(nullptr);
    }
    // Returns the file's text, so tests compare what reached the disk. A failed save is recorded
    // but does not end the test.
    std::string save() {
        EXPECT_TRUE(saveGameTo(path.c_str()));
        return readFile(path);
    }
    // The reset comes between writing the file and reading it, so whatever the game holds
    // afterwards is either a start value or came from the text. The load outcome is dropped; a
    // test that needs it calls loadGameFrom itself.
    void load(const std::string& text) {
        writeFile(path, text);
        resetGame();
        loadGameFrom(path.c_str());
    }
    // Must stay declared before path, because members are initialised in declaration order and
    // path is built from dir.
    TempDir dir;
    std::string path = dir.file("Jogo_Salvo.pxo");
};

// Sets only the fields a save record carries, apart from y. 12.5 stands out from the two 1000
// distances, so a swapped column shows.
Building completedResidence(float x, float z) {
    Building b;
    b.x = x;
    b.z = z;
    b.height = 4;
    b.built = 1;
    b.nearestResidence = 1000;
    b.nearestCommerce = 12.5f;
    b.nearestIndustry = 1000;
    return b;
}

// A small city touching every collection and header field.
void buildSampleCity() {
    game.car = CarState{10.5f, 0, -3, -270.25f};
    game.money = 1234567.5;
    game.population = 31.25;
    game.groundColor[0] = 0.25f;
    game.lineColor[1] = 0.28f;
    game.day = 17;
    game.month = 8;
    game.year = 2015;
    residences.push_back(completedResidence(10.5f, -3));
    Building c;
    c.x = 20;
    c.z = 4;
    c.nearestResidence = 30;
    c.nearestIndustry = 7;
    c.nearestCommerce = 1000;
    commerces.push_back(c);
    // The industry copies the commerce and differs only in x, so the sign of x tells which of the
    // two was written first.
    Building i = c;
    i.x = -40;
    industries.push_back(i);
    roads.push_back(makeRoadTile(10, -0.9f, 20, 90));
    roads.push_back(makeRoadTile(-5.5f, -0.9f, 2, 30));
    trees.push_back({3, 0, 7});
    // Pushing into the vectors does not touch these counters, so they have to be set to match the
    // sizes by hand.
    game.residenceCount = 1;
    game.commerceCount = 1;
    game.industryCount = 1;
    game.roadCount = 2;
    game.treeCount = 1;
}

// The lines are four for the car, money, population, five counters, six colour parts, then day,
// month and year. An empty city adds no records after them.
TEST_F(SaveFile, NewGameWritesExactlyTheTwentyHeaderLines) {
    EXPECT_EQ(save(),
              "0.000000\n0.000000\n0.000000\n0.000000\n100000000.000000\n0.000000\n"
              "0\n0\n0\n0\n0\n0.000000\n0.400000\n0.000000\n0.000000\n0.300000\n0.000000\n"
              "1\n1\n2012\n");
}

TEST_F(SaveFile, RecordsFollowTheHeaderInKindOrderWithDistancesResidenceCommerceIndustry) {
    buildSampleCity();
    std::string text = save();
    std::string expectedTail =
        "10.500000\n0.000000\n-3.000000\n4.000000\n1\n1000.000000\n12.500000\n1000.000000\n"  // residence
        "20.000000\n0.000000\n4.000000\n2.000000\n0\n30.000000\n1000.000000\n7.000000\n"     // commerce
        "-40.000000\n0.000000\n4.000000\n2.000000\n0\n30.000000\n1000.000000\n7.000000\n"    // industry
        "10.000000\n-0.900000\n20.000000\n90.000000\n"
        "-5.500000\n-0.900000\n2.000000\n30.000000\n"
        "3.000000\n0.000000\n7.000000\n";
    // Guards the subtraction below: with a shorter text the unsigned result would wrap and substr
    // would throw.
    ASSERT_GE(text.size(), expectedTail.size());
    EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
    // 21 characters cover "10.500000" and "0.000000" with their line ends (10 + 9) plus "-3".
    EXPECT_EQ(text.substr(0, 21), "10.500000\n0.000000\n-3");
}

TEST_F(SaveFile, SaveLoadSaveGivesAnIdenticalFile) {
    buildSampleCity();
    std::string first = save();
    load(first);
    // load() cleared the city, so the second save can only match if the first file carried
    // everything it prints.
    EXPECT_EQ(save(), first);
}

TEST_F(SaveFile, LoadedRecordsComeBackWithFreshGrowthAndComputedCorners) {
    buildSampleCity();
    load(save());
    ASSERT_EQ(residences.size(), 1u);
    const Building& r = residences[0];
    EXPECT_EQ(r.x, 10.5f);
    EXPECT_EQ(r.z, -3);
    EXPECT_EQ(r.height, 4);
    EXPECT_EQ(r.built, 1);
    EXPECT_EQ(r.nearestResidence, 1000);
    EXPECT_EQ(r.nearestCommerce, 12.5f);
    EXPECT_EQ(r.nearestIndustry, 1000);
    EXPECT_EQ(r.dayCount, 0);
    // Repeats the loader's draws: same seed, build days first, grow days second. Swapping the two
    // lines would change both expected values.
    seedGameRand(static_cast<unsigned>(fixedTime()));
    int buildDays = gameRand() % 10 + 5;
    int growDays = gameRand() % 30 + 5;
    EXPECT_EQ(r.buildDays, buildDays);
    EXPECT_EQ(r.growDays, growDays);
    EXPECT_EQ(industries[0].buildDays, buildDays) << "reseeded before every building";

    ASSERT_EQ(roads.size(), 2u);
    // The tile at x 10, z 20 reaches one unit each way, giving 9 to 11 and 19 to 21. The order of
    // the corners is checked too, with a tolerance for the rounding of the rotation.
    const float expected[4][2] = {{11, 19}, {11, 21}, {9, 21}, {9, 19}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(roads[0].corners[i][0], expected[i][0], 1e-5);
        EXPECT_NEAR(roads[0].corners[i][1], expected[i][1], 1e-5);
    }
    EXPECT_EQ(game.car.heading, -270.25f) << "the heading is stored unchanged";
    EXPECT_EQ(game.money, 1234567.5);
    EXPECT_EQ(game.day, 17);
    EXPECT_EQ(game.groundColor[0], 0.25f);
}

// Reads a save with fscanf and each field's own format, the simplest reader
// there is, and checks that the loaded game holds exactly those values.
void expectLoadedAsFscanfReads(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    // Colours 0 to 2 are the ground and 3 to 5 the line, so colours[4] is compared with
    // lineColor[1].
    float car[4], colours[6], x[8];
    double money, population;
    long counts[5];
    int date[3], built;
    for (float& v : car) ASSERT_EQ(std::fscanf(f, "%f", &v), 1);
    ASSERT_EQ(std::fscanf(f, "%lf%lf", &money, &population), 2);
    for (long& c : counts) ASSERT_EQ(std::fscanf(f, "%ld", &c), 1);
    for (float& v : colours) ASSERT_EQ(std::fscanf(f, "%f", &v), 1);
    for (int& v : date) ASSERT_EQ(std::fscanf(f, "%d", &v), 1);
    EXPECT_EQ(game.car.x, car[0]);
    EXPECT_EQ(game.car.z, car[2]);
    EXPECT_EQ(game.car.heading, car[3]);
    EXPECT_EQ(game.money, money);
    EXPECT_EQ(game.population, population);
    EXPECT_EQ(game.groundColor[1], colours[1]);
    EXPECT_EQ(game.lineColor[1], colours[4]);
    EXPECT_EQ(game.year, date[2]);
    // Same order as the first three counters and as the record blocks in the file; the reads below
    // depend on it.
    const std::vector<Building>* kinds[] = {&residences, &commerces, &industries};
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(static_cast<long>(kinds[k]->size()), counts[k]);
        for (const Building& b : *kinds[k]) {
            // The fifth value is an integer and goes to built, so x[4] is never filled. The 0 in
            // loaded and the missing 4 in the index list keep the positions aligned.
            ASSERT_EQ(std::fscanf(f, "%f%f%f%f%d%f%f%f", &x[0], &x[1], &x[2], &x[3], &built, &x[5], &x[6], &x[7]), 8);
            const float loaded[8] = {b.x, b.y, b.z, b.height, 0, b.nearestResidence, b.nearestCommerce, b.nearestIndustry};
            for (int i : {0, 1, 2, 3, 5, 6, 7}) ASSERT_EQ(loaded[i], x[i]) << "field " << i;
            ASSERT_EQ(b.built, built);
        }
    }
    ASSERT_EQ(static_cast<long>(roads.size()), counts[3]);
    for (const RoadTile& r : roads) {
        ASSERT_EQ(std::fscanf(f, "%f%f%f%f", &x[0], &x[1], &x[2], &x[3]), 4);
        ASSERT_EQ(r.x, x[0]);
        ASSERT_EQ(r.y, x[1]);
        ASSERT_EQ(r.z, x[2]);
        ASSERT_EQ(r.heading, x[3]);
    }
    ASSERT_EQ(static_cast<long>(trees.size()), counts[4]);
    for (const Tree& t : trees) {
        ASSERT_EQ(std::fscanf(f, "%f%f%f", &x[0], &x[1], &x[2]), 3);
        ASSERT_EQ(t.x, x[0]);
        ASSERT_EQ(t.z, x[2]);
    }
    std::fclose(f);
}

TEST_F(SaveFile, ALoadedSaveHoldsExactlyWhatFscanfReads) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-200, 200), heading(-360, 360);
    game.car = CarState{coordinate(random), 0, coordinate(random), heading(random)};
    // Has more decimals than the file keeps: it is written as 98765432.123457. That is why the
    // loaded game is compared with the file and not with the values set here.
    game.money = 98765432.123456789;
    game.population = 1234.0625;
    for (int i = 0; i < 3000; ++i) {
        Building b = completedResidence(coordinate(random), coordinate(random));
        // Shifts the range from -200..200 to 0..400, so the distance is not negative.
        b.nearestCommerce = coordinate(random) + 200;
        (i % 3 == 0 ? residences : i % 3 == 1 ? commerces : industries).push_back(b);
        roads.push_back(makeRoadTile(coordinate(random), -0.9f, coordinate(random), heading(random)));
        trees.push_back({coordinate(random), 0, coordinate(random)});
    }
    // The 3000 buildings are dealt out in turn by i % 3, which gives 1000 of each kind.
    game.residenceCount = game.commerceCount = game.industryCount = 1000;
    game.roadCount = game.treeCount = 3000;
    save();
    resetGame();
    EXPECT_EQ(loadGameFrom(path.c_str()).outcome, LoadOutcome::loaded);
    expectLoadedAsFscanfReads(path);
}

// What a start does after loading: the camera behind the car it loaded.
TEST_F(SaveFile, CameraStartsFifteenUnitsBehindTheCar) {
    struct Case { const char* file; float walkerX, walkerZ, heading; };
    // The walker position has the opposite sign to the car's. With the car at x 5, z -10 and
    // heading 90, the 15 units fall on x: 15 - 5 = 10, while z is just 10. The texts stop after
    // the four car lines, so the other fields keep their start values.
    const Case cases[] = {
        {nullptr, 0, -15, 0},  // no save file
        {"5\n0\n-10\n90\n", 15 - 5, 10, 90},
        {"0\n0\n0\n180\n", 0, 15, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        resetGame();
        if (c.file) {
            load(c.file);
        } else {
            loadGameFrom(dir.file("missing.pxo").c_str());
        }
        placeCameraBehindCar();
        EXPECT_NEAR(game.walkerX, c.walkerX, 1e-4);
        EXPECT_NEAR(game.walkerZ, c.walkerZ, 1e-4);
        EXPECT_EQ(game.cameraHeading, c.heading);
    }
}

TEST_F(SaveFile, NoSaveFileMeansANewGame) {
    loadGameFrom(dir.file("missing.pxo").c_str());
    EXPECT_EQ(game.money, 100000000.0);
    EXPECT_EQ(game.year, 2012);
    EXPECT_TRUE(residences.empty());
}

// Damaged files: a value that cannot be read keeps the previous one; a value
// that is read but rejected (not finite, out of range) does not stop the
// rest, but once the stream has stopped or ended no further record is made.
struct DamagedCase {
    const char* name;
    std::string text;
    std::size_t residences, roads, trees;
    float firstX;   // x of the first residence, when there is one
    // Shows whether the header was read: 500 comes from header(), 100000000 is the start value.
    double money;
};

// counts must hold five lines, each with its line end, to bring the header to 20 values.
std::string header(const std::string& counts) {
    return "1\n2\n3\n45\n500\n7\n" + counts + "0.1\n0.5\n0.2\n0.1\n0.4\n0.2\n3\n4\n2020\n";
}

class DamagedSave : public SaveFile, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSave, LoadsWhatItCanAndKeepsCountersEqualToSizes) {
    const DamagedCase& c = GetParam();
    load(c.text);
    EXPECT_EQ(residences.size(), c.residences);
    EXPECT_EQ(roads.size(), c.roads);
    EXPECT_EQ(trees.size(), c.trees);
    // The counters must follow the records actually made, not the number the header claimed.
    EXPECT_EQ(game.residenceCount, static_cast<int>(residences.size()));
    EXPECT_EQ(game.commerceCount, static_cast<int>(commerces.size()));
    EXPECT_EQ(game.industryCount, static_cast<int>(industries.size()));
    EXPECT_EQ(game.roadCount, static_cast<int>(roads.size()));
    EXPECT_EQ(game.treeCount, static_cast<int>(trees.size()));
    if (!residences.empty()) {
        EXPECT_EQ(residences[0].x, c.firstX);
    }
    EXPECT_EQ(game.money, c.money);
}

const std::string oneResidence = "9\n0\n8\n2\n1\n1000\n1000\n1000\n";

// A record that has been started is kept even if its values run out. With a counter of 2000000000
// and three road records, the line end after the last value hides the end of the file, so a fourth
// road is begun before reading stops. "abc" likewise leaves one residence with x 0, whereas "inf"
// is consumed and only that field keeps its 0, so the next record is still read. A counter too
// large or negative yields no records of its kind. The garbage text passes its length explicitly
// because it contains a zero byte. Each name becomes part of a test name and must be unique.
INSTANTIATE_TEST_SUITE_P(Files, DamagedSave, ::testing::Values(
    DamagedCase{"Complete", header("1\n0\n0\n1\n1\n") + oneResidence + "1\n-0.9\n2\n0\n5\n0\n5\n", 1, 1, 1, 9, 500},
    DamagedCase{"HugeCounterButThreeRecords", header("0\n0\n0\n2000000000\n0\n") +
        "1\n-0.9\n1\n0\n2\n-0.9\n2\n0\n3\n-0.9\n3\n0\n", 0, 4, 0, 0, 500},
    DamagedCase{"CutInsideARecordKeepsThatRecord", header("2\n0\n0\n0\n0\n") + oneResidence + "7\n0\n", 2, 0, 0, 9, 500},
    DamagedCase{"TextInsteadOfAValueStopsReading", header("3\n0\n0\n0\n0\n") + "abc\n" + oneResidence, 1, 0, 0, 0, 500},
    DamagedCase{"NotANumberKeepsTheMoneyAndTheCity", "1\n2\n3\n45\nnan\n7\n1\n0\n0\n0\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n1\n2012\n" + oneResidence,
        1, 0, 0, 9, 100000000.0},
    DamagedCase{"InfinityIsUnreadable", header("1\n0\n0\n0\n0\n") + "inf\n0\n8\n2\n1\n1000\n1000\n1000\n", 1, 0, 0, 0, 500},
    DamagedCase{"InfinityInOneRecordSparesTheNext", header("2\n0\n0\n0\n0\n") + "inf\n0\n8\n2\n1\n1000\n1000\n1000\n" + oneResidence,
        2, 0, 0, 0, 500},
    DamagedCase{"NegativeCounterReadsNothing", header("-5\n0\n0\n0\n1\n") + "4\n0\n4\n", 0, 0, 1, 0, 500},
    DamagedCase{"OutOfRangeCounter", header("99999999999\n0\n0\n0\n0\n") + oneResidence, 0, 0, 0, 0, 500},
    DamagedCase{"EmptyFile", "", 0, 0, 0, 0, 100000000.0},
    DamagedCase{"BinaryGarbage", std::string("\x7f\x45\x4c\x46\x00\x01\xff\xfe", 8) + std::string(3000, '\xab'), 0, 0, 0, 0, 100000000.0}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(SaveFile, UnreadableColoursFallBackToTheirStartValues) {
    game.groundColor[1] = 0.9f;
    // Twelve values: six up to the population, five counters, and the first ground colour. The
    // other colours and the date are missing.
    load("1\n2\n3\n45\n500\n7\n0\n0\n0\n0\n0\n0.5\n");
    EXPECT_EQ(game.groundColor[0], 0.5f);
    EXPECT_EQ(game.groundColor[1], 0.4f);
    EXPECT_EQ(game.lineColor[1], 0.3f);
    EXPECT_EQ(game.day, 1);
}

TEST_F(SaveFile, EveryCutOfAValidFileLoadsWithoutHarm) {
    buildSampleCity();
    std::string full = save();
    // Steps of 7 cut both inside numbers and between them, starting with an empty file. A cut
    // number can still be readable, as "10.5000" is, so only the counters are compared and not the
    // values.
    for (std::size_t cut = 0; cut < full.size(); cut += 7) {
        load(full.substr(0, cut));
        ASSERT_EQ(game.residenceCount, static_cast<int>(residences.size())) << cut;
        ASSERT_EQ(game.roadCount, static_cast<int>(roads.size())) << cut;
        ASSERT_EQ(game.treeCount, static_cast<int>(trees.size())) << cut;
    }
}

TEST_F(SaveFile, AFailedSaveSaysSoAndKeepsTheOldSave) {
    buildSampleCity();
    std::string old = save();
    // This name must match the temporary name saveGameTo uses, or the save would succeed.
    std::filesystem::create_directory(path + ".tmp");  // the temporary file cannot be created
    // Makes the state differ from the old save, so an overwritten file would be noticed.
    game.money = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(saveGameTo(path.c_str()));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not save"), std::string::npos);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
    EXPECT_EQ(readFile(path), old);
}

TEST_F(SaveFile, KillingTheGameWhileItSavesLeavesTheOldOrTheNewSave) {
    buildSampleCity();
    std::string oldText = save();
    // A much longer file makes each save take longer, so a kill is more likely to land in the
    // middle of one.
    for (int i = 0; i < 2000; ++i) roads.push_back(makeRoadTile(i * 0.5f, -0.9f, 1, 0));
    game.roadCount = static_cast<int>(roads.size());
    std::string newText = save();
    ASSERT_NE(oldText, newText);
    for (int attempt = 0; attempt < 12; ++attempt) {
        // An earlier child may have finished a save, so each attempt starts again from the old
        // text.
        writeFile(path, oldText);
        pid_t child = fork();
        // Must come before the kill: a failed fork returns -1, and kill with -1 signals every
        // process the user may signal.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves until it is killed and never leaves the loop, so it cannot go on to
            // run the remaining tests.
            for (;;) saveGameTo(path.c_str());
        }
        // Waits from 300 to 8000 microseconds, so the kills hit different moments of the save.
        usleep(static_cast<useconds_t>(300 + attempt * 700));
        kill(child, SIGKILL);
        // Waits until the child is gone, so nothing can still change the file while it is read.
        waitpid(child, nullptr, 0);
        std::string now = readFile(path);
        EXPECT_TRUE(now == oldText || now == newText) << "attempt " << attempt << ": " << now.size() << " bytes";
    }
}

}  // namespace
