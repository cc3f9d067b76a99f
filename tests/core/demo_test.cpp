// Demo files: a session recorded in process replays to the same final state,
// and demos that are cut short, garbage or hostile are refused with a message
// and status 1, never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio.h"
#include "platform/clock.h"
#include "render/frame_update.h"
#include "shell/command_line.h"
#include "shell/demo.h"
#include "shell/demo_source.h"
#include "shell/game_loop.h"
#include "shell/input.h"
#include "shell/key_codes.h"
#include "shell/key_repeat.h"
#include "support/temp_dir.h"
#include "world/city.h"
#include "world/game_state.h"
#include "world/save_file.h"

namespace {

class DemoFiles : public ::testing::Test {
protected:
    TempDir dir;
    std::string demo = dir.file("session.demo");

    void SetUp() override {
        resetGame();
        resetTicksRun();
    }
    void TearDown() override { resetGame(); }

    static void ticks(int n) {
        for (int i = 0; i < n; ++i) runTick();
    }
    static void frame() {
        recordFrame();
        beginFrame();
        endFrame();
    }

    // The scenery is set up after the start, as the game sets it up: its
    // seed, its one reading of the clock, is the demo's first, a scenery
    // reading. (Its models are left out: they take no readings.)
    static void seedTheScenery() { seedFromClock(); }

    // Places a residence, drives with a road behind, side-steps, snaps and
    // lives through two game months, drawing a frame every 16 ticks.
    void recordSession() {
        std::string why;
        ASSERT_TRUE(startRecording(demo.c_str(), dir.file("no-save.pxo").c_str(), why)) << why;
        recordSceneryReadings(true);
        seedTheScenery();
        recordSceneryReadings(false);
        inputKeyDown('q');
        inputKeyUp('q');
        inputSpecialDown(arrowUp);
        inputKeyDown('r');
        for (int i = 0; i < 200; ++i) {
            ticks(16);
            frame();
        }
        inputKeyUp('r');
        inputSpecialUp(arrowUp);
        inputKeyDown('z');
        inputKeyUp('z');
        inputKeyDown('o');
        inputMouseDrag(300, 10);
        inputReshape(640, 480);
        inputKeyDown('w');
        for (int i = 0; i < 4000; ++i) {
            ticks(16);
            if (i % 10 == 0) frame();
        }
        finishRecording();
    }

    int verify(const std::string& path, const char* saveOut = nullptr) {
        resetGame();
        return verifyDemo(path.c_str(), saveOut);
    }

    // Replays in the order a replay in the window takes: the scenery's
    // reading of the clock first, then the frames (not drawn here). The
    // status, and the line the game prints.
    int replayAsTheWindowDoes(const std::string& path, std::string& message) {
        resetGame();
        setAudioBackend(nullptr);
        if (!startReplay(path.c_str(), message)) {
            message = "Vilarota: demo " + message;
            return 1;
        }
        useScenerySeedFromReplay(true);
        seedTheScenery();
        useScenerySeedFromReplay(false);
        ReplayStep step;
        while ((step = replayStep(maxDemoTicks)) == ReplayStep::frame) {
            beginFrame();
            endFrame();
        }
        return finishReplay(nullptr, message);
    }
};

TEST_F(DemoFiles, ARecordedSessionVerifiesToTheSameState) {
    recordSession();
    ASSERT_GT(game.month, 2) << "the session passed month ends";
    ASSERT_GT(game.roadCount, 0);
    ASSERT_EQ(game.residenceCount, 1);
    const float x = game.car.x, heading = game.car.heading;
    const double money = game.money;

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(verify(demo, dir.file("replayed.pxo").c_str()), 0);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("the final state matches"), std::string::npos);
    EXPECT_EQ(game.car.x, x);
    EXPECT_EQ(game.car.heading, heading);
    EXPECT_EQ(game.money, money);
    EXPECT_FALSE(readFile(dir.file("replayed.pxo")).empty());
}

// A replay never writes the player's save: s, in either case, is passed over.
TEST_F(DemoFiles, AReplayNeverWritesThePlayersSave) {
    struct PlayFolder {  // the save goes to the folder the game plays in
        char home[4096] = {};
        explicit PlayFolder(const std::string& folder) {
            EXPECT_NE(getcwd(home, sizeof home), nullptr);
            EXPECT_EQ(chdir(folder.c_str()), 0);
        }
        ~PlayFolder() { EXPECT_EQ(chdir(home), 0); }
    } playFolder(dir.path.string());
    for (unsigned char key : {'s', 'S'}) {
        SCOPED_TRACE(key);
        resetGame();
        resetTicksRun();
        std::string why;
        ASSERT_TRUE(startRecording(demo.c_str(), "no-save.pxo", why)) << why;
        inputKeyDown('q');
        inputKeyUp('q');
        ticks(16);
        inputKeyDown(key);  // the recording game saves, as a player's press does
        inputKeyUp(key);
        ticks(16);
        finishRecording();
        ASSERT_EQ(std::remove(saveFileName), 0) << "the recording game saved";
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(verify(demo), 0);
        ::testing::internal::GetCapturedStdout();
        EXPECT_NE(access(saveFileName, F_OK), 0) << "the replay saved";
    }
}

// Each row changes the recorded demo's text; every one must be refused.
struct Damage {
    const char* name;
    std::string (*apply)(const std::string& text);
    const char* says;  // part of the message
    // Refused only where the scenery is set up: --verify runs no scenery, so
    // no scenery reading is due there.
    bool onlyInTheWindow = false;
};

std::string cutInHalf(const std::string& t) { return t.substr(0, t.size() / 2); }
std::string withoutEnd(const std::string& t) { return t.substr(0, t.rfind("end ")); }
std::string otherDigest(const std::string& t) { return t.substr(0, t.rfind(':') + 1) + "0000000000000000\n"; }
std::string wrongVersion(const std::string& t) { return "vilarota-demo 9" + t.substr(t.find('\n')); }
// A platform mark of two words, and an empty one.
std::string twoWordPlatform(const std::string& t) { return "vilarota-demo 2 linux 64" + t.substr(t.find('\n')); }
std::string emptyPlatform(const std::string& t) { return "vilarota-demo 2 " + t.substr(t.find('\n')); }
std::string garbageLine(const std::string& t) { return t.substr(0, t.find("fr ")) + "zz 1 2\n" + t.substr(t.find("fr ")); }
std::string backwards(const std::string& t) { return t.substr(0, t.rfind("end ")) + "fr 1\n" + t.substr(t.rfind("end ")); }
std::string hugeTick(const std::string& t) { return t.substr(0, t.find("fr ")) + "fr 99999999999\n"; }
std::string longLine(const std::string& t) { return t.substr(0, t.find("fr ")) + "fr " + std::string(100000, '1') + "\n"; }
std::string noReadings(const std::string& t) {
    std::string out;
    std::size_t at = 0;
    while (at < t.size()) {
        std::size_t end = t.find('\n', at);
        std::string line = t.substr(at, end - at + 1);
        if (line.rfind("cl ", 0) != 0 && line.rfind("cv ", 0) != 0) out += line;
        at = end + 1;
    }
    return out;
}
// The first calendar line twice: the second counts from a reading already past.
std::string clockOutOfOrder(const std::string& t) {
    const std::size_t first = t.find("\ncv ") + 1, end = t.find('\n', first) + 1;
    return t.substr(0, end) + t.substr(first, end - first) + t.substr(end);
}
std::string versionOneClock(const std::string& t) { return t.substr(0, t.find("fr ")) + "cl 0 1800000000\n" + t.substr(t.find("fr ")); }
std::string hugeSave(const std::string&) { return "vilarota-demo 1\nstart save 99999999999\n"; }
std::string shortSave(const std::string&) { return "vilarota-demo 1\nstart save 100\n0.0\n"; }
std::string badKey(const std::string& t) { return t.substr(0, t.find("fr ")) + "kd 5 300\n" + t.substr(t.find("fr ")); }
std::string emptyFile(const std::string&) { return ""; }
// The first reading of each kind where one of the other kind is due.
// The first reading of one kind turned into the other: a plain one ("cv"
// tick, seconds, readings before) into a scenery one ("sc" tick, seconds),
// and the reverse.
std::string swapReading(const std::string& t, const std::string& from) {
    const std::size_t at = t.find("\n" + from + " ") + 1, end = t.find('\n', at);
    std::string line = t.substr(at, end - at);
    if (from == "cv") {
        line = "sc" + line.substr(2, line.rfind(' ') - 2);
    } else {
        line = "cv" + line.substr(2) + " 0";
    }
    return t.substr(0, at) + line + t.substr(end);
}
std::string sceneryWherePlainIsDue(const std::string& t) { return swapReading(t, "cv"); }
std::string plainWhereSceneryIsDue(const std::string& t) { return swapReading(t, "sc"); }
// A line with one word more than its kind takes.
std::string extraWord(const std::string& t) { return t.substr(0, t.find("fr ")) + "md 5 1 2 9\n" + t.substr(t.find("fr ")); }
std::string keyExtraWord(const std::string& t) { return t.substr(0, t.find("fr ")) + "kd 5 97 1\n" + t.substr(t.find("fr ")); }
// Starts that would give the new game the session started from, but for
// what each row damages: a save of a new game, with an extra word after its
// size, and an empty save of a negative size.
std::string withStart(const std::string& t, const std::string& start) {
    const std::string newStart = "start new\n";
    return t.substr(0, t.find(newStart)) + start + t.substr(t.find(newStart) + newStart.size());
}
const std::string newGameSave =
    "0.000000\n0.000000\n0.000000\n0.000000\n100000000.000000\n0.000000\n"
    "0\n0\n0\n0\n0\n0.000000\n0.400000\n0.000000\n0.000000\n0.300000\n0.000000\n1\n1\n2012\n";
std::string saveSizeExtraWord(const std::string& t) {
    return withStart(t, "start save " + std::to_string(newGameSave.size()) + " x\n" + newGameSave + "\n");
}
std::string negativeSaveSize(const std::string& t) { return withStart(t, "start save -1\n\n"); }
// A tick written with a plus sign: strtoll takes it, a demo does not.
std::string plusTick(const std::string& t) { return t.substr(0, t.find("fr ") + 3) + "+" + t.substr(t.find("fr ") + 3); }

class DamagedDemos : public DemoFiles, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedDemos, AreRefusedWithAMessage) {
    recordSession();
    const std::string damaged = dir.file("damaged.demo");
    writeFile(damaged, GetParam().apply(readFile(demo)));
    if (!GetParam().onlyInTheWindow) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(verify(damaged), 1);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
        EXPECT_EQ(said.find('\n', said.find("Vilarota")), said.size() - 1) << "one line: " << said;
        EXPECT_EQ(said.find("Vilarota:"), said.rfind("Vilarota:")) << "the game's name once: " << said;
    }

    // A replay in the window refuses it too, with the same line.
    std::string windowSays;
    EXPECT_EQ(replayAsTheWindowDoes(damaged, windowSays), 1);
    EXPECT_NE(windowSays.find(GetParam().says), std::string::npos) << windowSays;
}

INSTANTIATE_TEST_SUITE_P(Demos, DamagedDemos, ::testing::Values(
    Damage{"CutInHalf", cutInHalf, "Vilarota: demo "},
    Damage{"WithoutItsEnd", withoutEnd, "has no final state"},
    Damage{"OtherFinalState", otherDigest, "does not verify"},
    Damage{"WrongVersion", wrongVersion, "not a Vilarota demo"},
    Damage{"PlatformOfTwoWords", twoWordPlatform, "not a Vilarota demo"},
    Damage{"EmptyPlatform", emptyPlatform, "not a Vilarota demo"},
    Damage{"GarbageLine", garbageLine, "unknown line"},
    Damage{"TicksBackwards", backwards, "before the one before it"},
    Damage{"HugeTick", hugeTick, "tick out of range"},
    Damage{"LongLine", longLine, "line too long"},
    Damage{"NoCalendarReadings", noReadings, "fewer calendar readings"},
    Damage{"ClockOutOfOrder", clockOutOfOrder, "out of order"},
    Damage{"VersionOneClockInVersionTwo", versionOneClock, "unknown line"},
    Damage{"HugeStartingSave", hugeSave, "larger than 512 MB"},
    Damage{"ShortStartingSave", shortSave, "cut short"},
    Damage{"KeyOutOfRange", badKey, "key code out of range"},
    Damage{"Empty", emptyFile, "not a Vilarota demo"},
    Damage{"SceneryReadingWhereAPlainOneIsDue", sceneryWherePlainIsDue, "fewer calendar readings"},
    Damage{"PlainReadingWhereASceneryOneIsDue", plainWhereSceneryIsDue, "fewer calendar readings", true},
    Damage{"AMoveWithAWordTooMany", extraWord, "md 5 1 2 9"},
    Damage{"AKeyWithAWordTooMany", keyExtraWord, "wrong number of fields"},
    Damage{"StartingSaveSizeWithAWordTooMany", saveSizeExtraWord, "neither a new game nor a save"},
    Damage{"NegativeStartingSaveSize", negativeSaveSize, "line 2: the starting save"},
    Damage{"TickWithAPlusSign", plusTick, "not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// A demo names the platform it was recorded on (none: Linux, the only one
// there was before). Replayed on another platform, whose C library's rand,
// sin and cos differ, a final state that does not match is said to come from
// there, in one line; a matching one verifies wherever it came from.
struct PlatformCase {
    const char* name;
    bool fromHere;      // marked with this platform, or else with the other
    bool unmarked;      // no mark at all: a Linux demo
    bool otherState;    // the recorded final state damaged
    int status;
};

class DemoPlatforms : public DemoFiles, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(DemoPlatforms, AForeignDemoIsNamedAsSuch) {
    const PlatformCase& c = GetParam();
    const std::string here = kDemoPlatform;
    const std::string other = here == "linux" ? "windows" : "linux";
    const std::string otherTitle = here == "linux" ? "Windows" : "Linux";
    const std::string mark = c.unmarked ? "" : " " + (c.fromHere ? here : other);
    const bool foreign = c.unmarked ? here != "linux" : !c.fromHere;
    recordSession();
    std::string text = readFile(demo);
    ASSERT_EQ(text.rfind("vilarota-demo 2 " + here + "\n", 0), 0u) << "a new demo names its platform";
    text = "vilarota-demo 2" + mark + text.substr(text.find('\n'));
    if (c.otherState) text = otherDigest(text);
    const std::string marked = dir.file("marked.demo");
    writeFile(marked, text);

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(verify(marked), c.status);
    const std::string said = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    const std::string expected = c.status == 0 ? "the final state matches"
                                 : foreign     ? "was recorded on " + (c.unmarked ? std::string("Linux") : otherTitle)
                                               : "does not verify";
    EXPECT_NE(said.find(expected), std::string::npos) << said;
    EXPECT_EQ(said.find('\n', said.find("Vilarota")), said.size() - 1) << "one line: " << said;
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoPlatforms, ::testing::Values(
    PlatformCase{"FromHereMatching", true, false, false, 0},
    PlatformCase{"FromHereOtherState", true, false, true, 1},
    PlatformCase{"FromTheOtherMatching", false, false, false, 0},
    PlatformCase{"FromTheOtherOtherState", false, false, true, 1},
    PlatformCase{"UnmarkedMatching", false, true, false, 0},
    PlatformCase{"UnmarkedOtherState", false, true, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --save-out holds the final state a replay reached: written when the demo
// was replayed to its end (matching or not), never after a replay that
// failed part-way, and never over the demo under another name.
TEST_F(DemoFiles, TheSavedOutStateIsWrittenOnlyForAReplayThatReachedTheEnd) {
    recordSession();
    const std::string out = dir.file("out.pxo");
    struct Case { const char* name; std::string (*apply)(const std::string&); bool written; };
    const Case cases[] = {
        {"verified", [](const std::string& t) { return t; }, true},
        {"another final state", otherDigest, true},
        {"a garbage line part-way", garbageLine, false},
        {"no end", withoutEnd, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(out.c_str());
        const std::string copy = dir.file("copy.demo");
        writeFile(copy, c.apply(readFile(demo)));
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        verify(copy, out.c_str());
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(access(out.c_str(), F_OK) == 0, c.written);
    }
    std::string link = dir.file("link.demo"), demoPath = demo;
    ASSERT_EQ(symlink(demo.c_str(), link.c_str()), 0);
    std::vector<char*> argv = {const_cast<char*>("vilarota"), const_cast<char*>("--verify"), &demoPath[0],
                               const_cast<char*>("--save-out"), &link[0]};
    EXPECT_NE(parseCommandLine(5, argv.data()).error.find("names the demo itself"), std::string::npos);
}

// Recording never waits for a pipe nobody reads. A demo is written under its
// own name as the game plays, so a crash leaves it replayable; the demo that
// was there is kept whole as .bak (over an older one), during the recording
// and after it.
TEST_F(DemoFiles, RecordingIntoAPipeOrOverAnOldDemo) {
    const std::string fifo = dir.file("pipe.demo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string why;
    EXPECT_FALSE(startRecording(fifo.c_str(), dir.file("no-save.pxo").c_str(), why));
    EXPECT_EQ(why, "no program reads from that pipe");

    writeFile(demo, "an older demo\n");
    writeFile(demo + ".bak", "the one before\n");
    ASSERT_TRUE(startRecording(demo.c_str(), dir.file("no-save.pxo").c_str(), why)) << why;
    inputKeyDown('q');
    EXPECT_EQ(readFile(demo + ".bak"), "an older demo\n");
    EXPECT_NE(readFile(demo).find("\nkd 0 113\n"), std::string::npos) << "written as it goes: " << readFile(demo);
    finishRecording();
    EXPECT_EQ(readFile(demo).rfind("vilarota-demo", 0), 0u);
    EXPECT_NE(readFile(demo).find("\nend "), std::string::npos);
    EXPECT_EQ(readFile(demo + ".bak"), "an older demo\n");
    EXPECT_FALSE(std::filesystem::exists(demo + ".tmp"));
}

// A recording cut short (the game crashed or was killed) replays every
// whole line: cut after a line or inside one, the replay runs to the last
// whole line's tick and says in one line that the demo ended early.
TEST_F(DemoFiles, ADemoCutShortReplaysUpToItsLastWholeLine) {
    recordSession();
    const std::string whole = readFile(demo);
    const std::size_t lastFrame = whole.rfind("\nfr ", whole.rfind("\nend ") - 1) + 1;
    const std::size_t lineEnd = whole.find('\n', lastFrame) + 1;
    const std::string tick = whole.substr(lastFrame + 3, whole.find('\n', lastFrame) - lastFrame - 3);
    const struct {
        const char* name;
        std::string text;
        const char* where;
    } cases[] = {
        {"after a line", whole.substr(0, lineEnd), "after line"},
        {"inside the next line", whole.substr(0, lineEnd) + "kd 99", "inside line"},
        {"inside the next line, a digit short", whole.substr(0, lineEnd) + whole.substr(lineEnd, 4), "inside line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = dir.file("cut.demo");
        writeFile(cut, c.text);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(verify(cut), 1);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("ends early"), std::string::npos) << said;
        EXPECT_NE(said.find(c.where), std::string::npos) << said;
        EXPECT_NE(said.find("replayed " + tick + " ticks"), std::string::npos) << "up to the last whole line: " << said;
        EXPECT_EQ(said.find('\n', said.find("Vilarota")), said.size() - 1) << "one line: " << said;
    }
}

// A big city reads the clock once per building every game day; the
// recording writes the clock only when its value changes, and replays the
// same readings.
TEST_F(DemoFiles, ABigCitysRecordingGrowsBySecondsNotBuildings) {
    for (int i = 0; i < 400; ++i) {
        Building b;
        b.x = static_cast<float>(i % 20) * 5 - 50;
        b.z = static_cast<float>(i / 20) * 5 - 50;
        b.height = 2;
        b.built = 1;
        residences.push_back(b);
    }
    game.residenceCount = 400;
    const std::string start = dir.file("city.pxo");
    ASSERT_TRUE(saveGameTo(start.c_str()));
    resetGame();
    std::string why;
    ASSERT_TRUE(startRecording(demo.c_str(), start.c_str(), why)) << why;
    ASSERT_EQ(loadGameFrom(start.c_str()).outcome, LoadOutcome::loaded);
    ticks(10 * 1000);  // ten game days: each building's growth reads the clock
    finishRecording();
    const std::string text = readFile(demo);
    std::size_t clockLines = 0;
    for (std::size_t at = text.find("\ncv "); at != std::string::npos; at = text.find("\ncv ", at + 1)) ++clockLines;
    EXPECT_GT(clockLines, 0u);
    EXPECT_LT(clockLines, 60u) << "one line per change of the clock's second, not per reading";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(verify(demo), 0);
    ::testing::internal::GetCapturedStdout();
}

struct LineCase {
    std::vector<const char*> args;
    RunMode mode;
    const char* error;  // part of the error, "" for none
    std::vector<std::string> glut;
};

TEST(CommandLine, TakesItsOwnOptionsAndPassesGlutsOn) {
    const LineCase cases[] = {
        {{"vilarota"}, RunMode::play, "", {"vilarota"}},
        {{"vilarota", "--record", "a.demo", "-display", ":3"}, RunMode::record, "", {"vilarota", "-display", ":3"}},
        {{"vilarota", "-geometry", "640x480", "--play", "a.demo", "--save-out", "o.pxo"}, RunMode::replay, "",
         {"vilarota", "-geometry", "640x480"}},
        {{"vilarota", "--timedemo", "a.demo", "-sync"}, RunMode::timedemo, "", {"vilarota", "-sync"}},
        {{"vilarota", "--verify", "a.demo"}, RunMode::verify, "", {"vilarota"}},
        {{"vilarota", "--continue"}, RunMode::play, "", {"vilarota"}},
        {{"vilarota", "--help"}, RunMode::help, "", {"vilarota"}},
        {{"vilarota", "--version"}, RunMode::version, "", {"vilarota"}},
        {{"vilarota", "--frobnicate"}, RunMode::play, "unknown option --frobnicate", {}},
        {{"vilarota", "extra"}, RunMode::play, "unknown option extra", {}},
        {{"vilarota", "--record"}, RunMode::play, "--record needs a demo file", {}},
        {{"vilarota", "-display"}, RunMode::play, "-display needs a value", {}},
        {{"vilarota", "--play", "a", "--verify", "b"}, RunMode::replay, "cannot be combined", {}},
        {{"vilarota", "--save-out", "o.pxo"}, RunMode::play, "--save-out goes with", {}},
        {{"vilarota", "--continue", "--verify", "a"}, RunMode::verify, "--continue goes with", {}},
        {{"vilarota", "--verify", "a.demo", "--save-out", ""}, RunMode::verify, "not an empty name", {}},
        {{"vilarota", "--verify", "a.demo", "--save-out", "a.demo"}, RunMode::verify, "names the demo itself", {}},
    };
    for (const LineCase& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
        const std::string shown = c.args.size() > 1 ? c.args[1] : "(none)";
        if (*c.error) {
            EXPECT_NE(line.error.find(c.error), std::string::npos) << shown << ": " << line.error;
            continue;
        }
        EXPECT_EQ(line.error, "") << shown;
        EXPECT_EQ(line.mode, c.mode) << shown;
        EXPECT_EQ(std::vector<std::string>(line.glutArgs.begin(), line.glutArgs.end()), c.glut) << shown;
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    for (const char* option : {"--record", "--play", "--timedemo", "--verify", "--save-out", "--continue", "--help",
                               "--version", "-display", "-geometry"}) {
        EXPECT_NE(usageText().find(option), std::string::npos) << option;
    }
}

}  // namespace
