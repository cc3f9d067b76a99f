// A demo through a FIFO whose writer pauses half-way is read whole: the
// reader waits for the rest.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "shell/demo.h"
#include "support/temp_dir.h"
#include "world/game_state.h"

namespace {

// A program that writes the demo into a FIFO in two goes, with a pause
// between them, has it read whole: the reader waits for the rest.
TEST(DemoPipes, AFifoFedBySlowWriterIsReadWhole) {
    TempDir dir;
    const std::string fifo = dir.file("live.demo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = readFile(std::string(VILAROTA_SOURCE_DIR) + "/tests/demos/new_city.demo");
    // A reader that gives up early must fail the test, not end it by SIGPIPE.
    void (*const before)(int) = std::signal(SIGPIPE, SIG_IGN);
    std::thread writer([&] {
        std::ofstream out(fifo, std::ios::binary);
        out << text.substr(0, text.size() / 2) << std::flush;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        out << text.substr(text.size() / 2) << std::flush;
    });
    resetGame();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = verifyDemo(fifo.c_str(), nullptr);
    const std::string said = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    writer.join();
    std::signal(SIGPIPE, before);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("the final state matches"), std::string::npos) << said;
}

}  // namespace
