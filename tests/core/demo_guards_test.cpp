// Demos as players pass them around: through CRLF line ends, with lines at
// the reader's longest; a recording after one that was killed; and the
// scenery's reading in a replay that sets the scenery up, as the window does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/audio.h"
#include "platform/clock.h"
#include "render/frame_update.h"
#include "shell/demo.h"
#include "shell/game_loop.h"
#include "shell/input.h"
#include "support/temp_dir.h"
#include "world/game_state.h"

namespace {

std::string fixture(const char* name) { return readFile(std::string(VILAROTA_SOURCE_DIR) + "/tests/demos/" + name); }

std::string withCrlf(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

class DemoGuards : public ::testing::Test {
protected:
    TempDir dir;
    std::string demo = dir.file("session.demo");

    void SetUp() override {
        resetGame();
        resetTicksRun();
        setAudioBackend(nullptr);
    }
    void TearDown() override { resetGame(); }

    // --verify's status and what it said, on both streams.
    int verify(const std::string& path, std::string& said, const char* saveOut = nullptr) {
        resetGame();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int status = verifyDemo(path.c_str(), saveOut);
        said = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        return status;
    }

    // A replay in the order the window takes: the scenery's reading first,
    // then the frames (not drawn here).
    static int replayAsTheWindowDoes(const std::string& path, std::string& message) {
        resetGame();
        if (!startReplay(path.c_str(), message)) return 1;
        useScenerySeedFromReplay(true);
        seedFromClock();
        useScenerySeedFromReplay(false);
        while (replayStep(maxDemoTicks) == ReplayStep::frame) {
            beginFrame();
            endFrame();
        }
        return finishReplay(nullptr, message);
    }
};

// A demo shared through a mail program or a Windows editor comes back with
// CR LF line ends, its starting save's lines too: it replays to the same
// final state as the demo it came from, and saves out the same bytes.
TEST_F(DemoGuards, ADemoThroughCrlfLineEndsReplaysAsItsOriginal) {
    for (const char* name : {"large_city.demo", "new_city.demo"}) {
        SCOPED_TRACE(name);
        const std::string original = dir.file("original.demo"), converted = dir.file("converted.demo");
        writeFile(original, fixture(name));
        writeFile(converted, withCrlf(fixture(name)));
        std::string said;
        ASSERT_EQ(verify(original, said, dir.file("original.pxo").c_str()), 0) << said;
        EXPECT_EQ(verify(converted, said, dir.file("converted.pxo").c_str()), 0) << said;
        EXPECT_NE(said.find("the final state matches"), std::string::npos) << said;
        EXPECT_TRUE(readFile(dir.file("converted.pxo")) == readFile(dir.file("original.pxo"))) << "another final state saved";
    }
}

// The longest line the reader takes is 128 characters (its end line's
// digest stretched to it: taken, and found not to match); one more is too
// long. A CR before the line break is no character of the line.
struct LineLength {
    const char* name;
    std::size_t length;
    bool crlf;
    bool tooLong;  // refused as too long, or else read (and its digest found not to match)
};

class DemoLineLengths : public DemoGuards, public ::testing::WithParamInterface<LineLength> {};

TEST_P(DemoLineLengths, TheLongestLineIsTakenAndOneMoreIsRefused) {
    std::string text = fixture("new_city.demo");
    const std::size_t endLine = text.rfind("end ");
    std::string line = text.substr(endLine, text.size() - 1 - endLine);
    ASSERT_LT(line.size(), GetParam().length);
    line += std::string(GetParam().length - line.size(), '0');
    text = text.substr(0, endLine) + line + "\n";
    writeFile(demo, GetParam().crlf ? withCrlf(text) : text);
    std::string said;
    EXPECT_EQ(verify(demo, said), 1);
    EXPECT_EQ(said.find("line too long") != std::string::npos, GetParam().tooLong) << said;
}

INSTANTIATE_TEST_SUITE_P(Demos, DemoLineLengths, ::testing::Values(
    LineLength{"Longest", 128, false, false},
    LineLength{"OneMore", 129, false, true},
    LineLength{"LongestWithCrlf", 128, true, false},
    LineLength{"OneMoreWithCrlf", 129, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A recording that was killed leaves what it had written under the demo's
// name; the next recording there starts anyway, keeps it as .bak and
// finishes whole.
TEST_F(DemoGuards, AKilledRecordingDoesNotStopTheNext) {
    const std::string killed = "vilarota-demo 2 linux\nstart new\nkd 3 113\n";
    writeFile(demo, killed);
    std::string why;
    ASSERT_TRUE(startRecording(demo.c_str(), dir.file("no-save.pxo").c_str(), why)) << why;
    inputKeyDown('q');
    inputKeyUp('q');
    for (int i = 0; i < 100; ++i) runTick();
    finishRecording();
    EXPECT_EQ(readFile(demo + ".bak"), killed);
    std::string said;
    EXPECT_EQ(verify(demo, said), 0) << said;
}

// A version 1 demo reads the scenery's reading and the game's on one line
// of readings: the scenery's comes before any of the game's. A demo with a
// reading of the game's before it is refused where the scenery is set up,
// not replayed on with the reading skipped.
TEST_F(DemoGuards, AVersionOneSceneryReadingAfterAPlainOneIsRefused) {
    const std::string text = fixture("new_city.demo");
    std::string message;
    writeFile(demo, text);
    ASSERT_EQ(replayAsTheWindowDoes(demo, message), 0) << message;

    const std::size_t scenery = text.find("\nsc 0 ") + 1;
    ASSERT_NE(scenery, std::string::npos + 1);
    writeFile(demo, text.substr(0, scenery) + "cl 0 1797441006\n" + text.substr(scenery));
    EXPECT_EQ(replayAsTheWindowDoes(demo, message), 1);
    EXPECT_NE(message.find("fewer calendar readings"), std::string::npos) << message;
    EXPECT_NE(message.find("replayed 0 ticks"), std::string::npos) << message;
}

}  // namespace
