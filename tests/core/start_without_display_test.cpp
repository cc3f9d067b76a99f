// Starting the game where no X display can be reached: one plain line on
// standard error and exit status 1, not freeglut's own error, and no save
// file written in the working directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace {

struct Outcome {
    std::string errors;
    int status;
};

// Runs the game in `dir`, with the assets linked in as a player has them, with
// the given DISPLAY setting ("-" for none) and command-line arguments.
Outcome startGame(const std::string& dir, const char* display, const std::string& arguments = "") {
    std::error_code exists;
    std::filesystem::create_directory_symlink(VILAROTA_SOURCE_DIR "/ArquivosJogo", dir + "/ArquivosJogo", exists);
    std::string command = "cd '" + dir + "' && " +
                          (display[0] == '-' ? std::string("env -u DISPLAY ") : "env DISPLAY='" + std::string(display) + "' ") +
                          "'" VILAROTA_BINARY_DIR "/vilarota' " + arguments + " 2>&1 >/dev/null; echo \"status=$?\"";
    Outcome out{"", -1};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out.errors += buffer;
    pclose(pipe);
    std::size_t at = out.errors.rfind("status=");
    if (at != std::string::npos) {
        out.status = std::stoi(out.errors.substr(at + 7));
        out.errors.erase(at);
    }
    return out;
}

TEST(StartWithoutDisplay, SaysSoInOneLineAndEnds) {
    TempDir dir;
    for (const char* display : {"-", ":8123"}) {
        Outcome out = startGame(dir.path.string(), display);
        EXPECT_EQ(out.status, 1) << display;
        EXPECT_EQ(out.errors.rfind("Vilarota: no X display is reachable (DISPLAY=", 0), 0u) << out.errors;
        EXPECT_EQ(out.errors.find('\n'), out.errors.size() - 1) << "one line: " << out.errors;
        EXPECT_NE(access(dir.file("Jogo_Salvo.pxo").c_str(), F_OK), 0) << display;
    }
}

}  // namespace

// GLUT's own -display argument names the display the check must reach.
TEST(StartWithoutDisplay, NamesTheDisplayGivenOnTheCommandLine) {
    TempDir dir;
    Outcome out = startGame(dir.path.string(), "-", "-display :8124");
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.errors.rfind("Vilarota: no X display is reachable (DISPLAY=:8124)", 0), 0u) << out.errors;
}
