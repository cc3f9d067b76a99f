// A session recorded with real keys replays exactly: verified without a
// display, its final state equals byte for byte the autosave the recording
// game wrote when it was stopped, whatever the clock says at replay time.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/stat.h>
#include <fcntl.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "keys/played_game.h"

namespace {

// The game's state an autosave holds: all but its last line, which numbers
// it and names the save it grew from.
std::string stateIn(const std::string& autosave) {
    const std::size_t mark = autosave.rfind("vilarota-autosave ");
    return mark == std::string::npos ? autosave : autosave.substr(0, mark);
}

struct Outcome {
    std::string output;
    int status = -1;
};

// Runs the game without a display (DISPLAY removed) in `dir`.
Outcome runHeadless(const std::string& dir, const std::string& arguments) {
    std::string command = "cd '" + dir + "' && env -u DISPLAY '" VILAROTA_BINARY_DIR "/vilarota' " + arguments +
                          " 2>&1; echo \"status=$?\"";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    pclose(pipe);
    std::size_t at = run.output.rfind("status=");
    if (at != std::string::npos) {
        run.status = std::stoi(run.output.substr(at + 7));
        run.output.erase(at);
    }
    return run;
}

void waitMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Places each kind, drives, lays and erases road, side-steps and snaps, and
// plays past a month end.
void playSession(PlayedGame& game) {
    tapKey(game, "q");
    holdKey(game, "Up", 1200);
    tapKey(game, "w");
    holdKey(game, "Left", 400);
    holdKey(game, "Up", 800);
    tapKey(game, "e");
    tapKey(game, "a");
    pressKey(game, "r", true);
    holdKey(game, "Up", 1000);
    pressKey(game, "r", false);
    holdKey(game, "space", 800);
    pressKey(game, "y", true);
    holdKey(game, "Down", 600);
    pressKey(game, "y", false);
    tapKey(game, "z");
    tapKey(game, "o");
    tapKey(game, "2");
    holdKey(game, "Right", 300);
    tapKey(game, "1");
    waitMs(31000);  // past the first month end
}

TEST(Demo, ARecordedSessionVerifiesHeadlessAndMatchesTheAutosave) {
    PlayedGame game;
    std::string why;
    const std::string demo = game.dir.file("session.demo");
    ASSERT_TRUE(startGame(game, {"--record", demo}, false, why)) << why;
    playSession(game);
    stopGame(game);  // SIGTERM, as a player's Ctrl-C
    const std::string autosave = stateIn(readFile(game.dir.file("Jogo_Salvo.autosave.pxo")));
    ASSERT_FALSE(autosave.empty()) << "the recording game wrote no autosave";

    const std::string dir = game.dir.path.string();
    Outcome first = runHeadless(dir, "--verify session.demo --save-out replayed.pxo");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("the final state matches"), std::string::npos) << first.output;
    EXPECT_EQ(readFile(game.dir.file("replayed.pxo")), autosave);
    EXPECT_NE(autosave.find("\n2\n2012\n"), std::string::npos) << "the session passed a month end";

    waitMs(1100);  // another second on the clock: the replay must not notice
    Outcome second = runHeadless(dir, "--verify session.demo --save-out again.pxo");
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(readFile(game.dir.file("again.pxo")), autosave);

    // Cut in half, the demo has no final state: refused with a message.
    const std::string whole = readFile(demo);
    writeFile(game.dir.file("half.demo"), whole.substr(0, whole.size() / 2));
    Outcome half = runHeadless(dir, "--verify half.demo");
    EXPECT_EQ(half.status, 1);
    EXPECT_NE(half.output.find("Vilarota: demo "), std::string::npos) << half.output;
}

// The screens and the menu are inputs like any other: a session that opens
// each of them and pauses for two seconds verifies headless, and plays back
// in the window with its pause as long as it was.
TEST(Demo, ASessionThroughTheScreensAndAPauseReplaysExactly) {
    PlayedGame game;
    std::string why;
    const std::string demo = game.dir.file("screens.demo");
    ASSERT_TRUE(startGame(game, {"--record", demo}, false, why)) << why;
    holdKey(game, "Up", 500);
    tapKey(game, "Escape");
    tapKey(game, "Down");
    tapKey(game, "q");  // the menu's: no residence
    waitMs(2000);
    tapKey(game, "Escape");
    for (const char* key : {"Tab", "w", "Tab", "F1", "Down", "F1", "F2", "F2"}) tapKey(game, key);
    holdKey(game, "Down", 300);
    stopGame(game);
    const std::string autosave = stateIn(readFile(game.dir.file("Jogo_Salvo.autosave.pxo")));
    ASSERT_FALSE(autosave.empty());

    const std::string dir = game.dir.path.string();
    Outcome verified = runHeadless(dir, "--verify screens.demo --save-out replayed.pxo");
    EXPECT_EQ(verified.status, 0) << verified.output;
    EXPECT_EQ(readFile(game.dir.file("replayed.pxo")), autosave);
    EXPECT_NE(autosave.find("\n0\n1\n0\n"), std::string::npos) << "one commerce and no residence";

    const auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(("cd '" + dir + "' && '" VILAROTA_BINARY_DIR "/vilarota' --play screens.demo 2>&1; echo \"status=$?\"").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_NE(output.find("status=0"), std::string::npos) << output;
    const std::string recorded = readFile(demo);
    const long ticks = std::stol(recorded.substr(recorded.rfind("\nend ") + 5));
    EXPECT_GE(took.count(), ticks + 1500) << "the recorded pause of two seconds went by faster on replay";
}

// A demo of an empty world with very many frames: minutes of replay.
std::string longDemo(int frames) {
    std::string text = "vilarota-demo 1\nstart new\nsc 0 1800000000\n";
    for (int f = 1; f <= frames; ++f) text += "fr " + std::to_string(f * 16) + "\n";
    return text + "end " + std::to_string(frames * 16 + 1) + " 1:0000000000000000\n";
}

// Waits up to `ms` for the window to show a frame the replay drew: anything
// but the black of a window nothing has drawn in yet.
bool waitForAFrame(PlayedGame& game, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        const WindowPixels now = grabWindow(game);
        for (unsigned char byte : now.rgb)
            if (byte != 0) return true;
        waitMs(50);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Every replay in a window hears a signal and the window's close between two
// frames, exits 1 (a replay that reached its end would exit 0) and writes no
// --save-out. The demo would take minutes to the end: exiting within the
// wait shows it stopped when asked.
TEST(Demo, AReplayInAWindowStopsWhenAskedTo) {
    struct Case { const char* name; const char* mode; bool bySignal; };
    const Case cases[] = {
        {"timedemo, signal", "--timedemo", true},
        {"timedemo, closed", "--timedemo", false},
        {"play, closed", "--play", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayedGame game;
        writeFile(game.dir.file("long.demo"), longDemo(200000));
        std::string why;
        std::vector<std::string> arguments = {c.mode, "long.demo"};
        if (std::string(c.mode) == "--play") arguments.insert(arguments.end(), {"--save-out", "out.pxo"});
        ASSERT_TRUE(startReplayWindow(game, arguments, why)) << why;
        ASSERT_TRUE(waitForAFrame(game, 20000)) << "the replay never drew a frame";
        if (c.bySignal) {
            kill(game.pid, SIGTERM);
        } else {
            closeWindow(game);
        }
        EXPECT_EQ(waitForExit(game, 10000), 1) << game.printed;
        EXPECT_FALSE(std::filesystem::exists(game.dir.file("out.pxo")));
    }
}

// The screenshots in a folder, by name.
std::vector<std::string> screenshotsIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("vilarota-", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".png") names.push_back(name);
    }
    return names;
}

// F12 is recorded with the other keys: --play and --timedemo each save the
// picture of the frame it was pressed over again, the same picture, once;
// --verify draws nothing and saves none.
TEST(Demo, AReplayInAWindowSavesTheRecordedScreenshotAgain) {
    std::string pictures[2];
    const char* const modes[] = {"--play", "--timedemo"};
    for (int m = 0; m < 2; ++m) {
        SCOPED_TRACE(modes[m]);
        PlayedGame game;
        std::string why;
        ASSERT_TRUE(startReplayWindow(game, {modes[m], VILAROTA_SOURCE_DIR "/tests/demos/screenshot.demo"}, why)) << why;
        ASSERT_EQ(waitForExit(game, 60000), 0) << game.printed;
        const std::vector<std::string> shots = screenshotsIn(game.dir.path.string());
        ASSERT_EQ(shots.size(), 1u) << game.printed;
        EXPECT_NE(game.printed.find("screenshot saved as " + game.dir.file(shots[0])), std::string::npos) << game.printed;
        pictures[m] = readFile(game.dir.file(shots[0]));
    }
    EXPECT_GT(pictures[0].size(), 10000u) << "a blank picture";
    EXPECT_TRUE(pictures[0] == pictures[1]) << "--play and --timedemo saved different pictures of the frame";
    TempDir dir;
    const Outcome verified = runHeadless(dir.path.string(), "--verify '" VILAROTA_SOURCE_DIR "/tests/demos/screenshot.demo'");
    EXPECT_EQ(verified.status, 0) << verified.output;
    EXPECT_TRUE(screenshotsIn(dir.path.string()).empty());
}

// A recording into a pipe whose reader goes away stops; the game goes on.
TEST(Demo, ARecordingWhosePipeCloses) {
    PlayedGame game;
    const std::string fifo = game.dir.file("live.demo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string why;
    ASSERT_TRUE(startGame(game, {"--record", "live.demo"}, false, why)) << why;
    char head[16] = {};
    EXPECT_GT(read(reader, head, sizeof head - 1), 0);
    EXPECT_EQ(std::string(head).rfind("vilarota-demo", 0), 0u);
    close(reader);
    tapKey(game, "q");
    SavedHeader saved;
    std::chrono::milliseconds took;
    ASSERT_TRUE(saveAndRead(game, saved, took)) << "the game ended with its recording: " << game.printed;
    EXPECT_EQ(saved.residences, 1);
}

// The tick of a demo's last whole line that is not a calendar reading: the
// tick a replay of it reaches.
long lastEventTick(const std::string& demo) {
    long tick = -1;
    std::size_t at = 0;
    for (std::size_t end; (end = demo.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = demo.substr(at, end - at);
        const std::size_t space = line.find(' ');
        const std::string kind = line.substr(0, space);
        if (kind == "kd" || kind == "ku" || kind == "sd" || kind == "su" || kind == "md" || kind == "rs" || kind == "fr")
            tick = std::stol(line.substr(space + 1));
    }
    return tick;
}

// A recording killed mid-session is the demo under its name: --verify
// replays it up to the crash and says in one line that it ended early. The
// demo that was there is kept whole as .bak while the new one is written,
// and the next recording keeps the crashed one as .bak in turn.
TEST(Demo, ARecordingCutShortByACrashReplaysUpToIt) {
    for (const int signal : {SIGKILL, SIGSEGV}) {
        SCOPED_TRACE(signal);
        PlayedGame game;
        const std::string older = readFile(VILAROTA_SOURCE_DIR "/tests/demos/new_city.demo");
        ASSERT_FALSE(older.empty());
        writeFile(game.dir.file("bug.demo"), older);
        std::string why;
        ASSERT_TRUE(startGame(game, {"--record", "bug.demo"}, false, why)) << why;
        tapKey(game, "q");
        holdKey(game, "Up", 800);
        tapKey(game, "w");
        waitMs(500);
        stopGame(game, signal);

        const std::string crashed = readFile(game.dir.file("bug.demo"));
        EXPECT_EQ(readFile(game.dir.file("bug.demo.bak")), older);
        EXPECT_EQ(crashed.rfind("vilarota-demo 2", 0), 0u);
        EXPECT_NE(crashed.find("\nkd "), std::string::npos) << "the keys are in the demo";
        EXPECT_EQ(crashed.find("\nend "), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(game.dir.file("bug.demo.tmp")));

        const std::string dir = game.dir.path.string();
        Outcome verified = runHeadless(dir, "--verify bug.demo");
        EXPECT_EQ(verified.status, 1) << verified.output;
        EXPECT_NE(verified.output.find("ends early"), std::string::npos) << verified.output;
        const long tick = lastEventTick(crashed);
        ASSERT_GT(tick, 500) << "the demo holds the keys pressed: " << crashed;
        EXPECT_NE(verified.output.find("replayed " + std::to_string(tick) + " ticks"), std::string::npos)
            << "up to the crash: " << verified.output;

        // Recorded again, the crashed demo is kept; the new one verifies.
        PlayedGame again;
        again.folder = dir;
        ASSERT_TRUE(startGame(again, {"--record", "bug.demo"}, false, why)) << why;
        tapKey(again, "a");
        stopGame(again);
        EXPECT_EQ(readFile(game.dir.file("bug.demo.bak")), crashed);
        Outcome whole = runHeadless(dir, "--verify bug.demo");
        EXPECT_EQ(whole.status, 0) << whole.output;
    }
}

// Every name in a folder with the bytes of its regular files, in order.
std::vector<std::pair<std::string, std::string>> folderContents(const TempDir& d) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(d.path))
        names.emplace_back(e.path().string(), e.is_regular_file() && !e.is_symlink() ? readFile(e.path().string()) : "");
    std::sort(names.begin(), names.end());
    return names;
}

// --record into what no demo is written into is refused before any window
// (the display is removed: the refusal must come first), with status 2 and
// one line, and nothing there is touched.
TEST(Demo, RecordingIntoAFolderALinkOrTheSaveIsRefusedAtStart) {
    struct Case {
        const char* name;
        const char* demo;
        std::function<void(const TempDir&)> put;
    };
    const Case cases[] = {
        {"a folder", "bug.demo", [](const TempDir& d) { mkdir(d.file("bug.demo").c_str(), 0700); }},
        {"a link to a file", "bug.demo", [](const TempDir& d) { symlink("precious", d.file("bug.demo").c_str()); }},
        {"a link to nothing", "bug.demo", [](const TempDir& d) { symlink("nothing", d.file("bug.demo").c_str()); }},
        {"a link to a folder", "bug.demo", [](const TempDir& d) { symlink("folder", d.file("bug.demo").c_str()); }},
        {"a folder as the backup", "bug.demo",
         [](const TempDir& d) {
             writeFile(d.file("bug.demo"), "an older demo\n");
             mkdir(d.file("bug.demo.bak").c_str(), 0700);
         }},
        {"the save", "Jogo_Salvo.pxo", [](const TempDir& d) { writeFile(d.file("Jogo_Salvo.pxo"), "1\n"); }},
        {"a device", "/dev/null", [](const TempDir&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        std::filesystem::create_directory_symlink(VILAROTA_SOURCE_DIR "/ArquivosJogo", d.file("ArquivosJogo"));
        writeFile(d.file("precious"), "the player's own\n");
        ASSERT_EQ(mkdir(d.file("folder").c_str(), 0700), 0);
        c.put(d);
        const auto before = folderContents(d);
        Outcome run = runHeadless(d.path.string(), std::string("--record ") + c.demo);
        EXPECT_EQ(run.status, 2) << run.output;
        EXPECT_NE(run.output.find("Vilarota: could not write the demo "), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line: " << run.output;
        EXPECT_EQ(folderContents(d), before) << "something was touched";
        EXPECT_FALSE(std::filesystem::exists(d.file("nothing")));
    }
}

}  // namespace
