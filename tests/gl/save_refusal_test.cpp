// The game itself, started on a save beyond the cap: one line naming the file
// and the cap, exit status 1, and the save left as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "support/temp_dir.h"
#include "world/save_file.h"

namespace {

TEST(SaveRefusal, TheGameEndsWithStatusOneAndLeavesTheSave) {
    TempDir dir;
    std::string assets = std::string(VILAROTA_SOURCE_DIR) + "/ArquivosJogo";
    ASSERT_EQ(symlink(assets.c_str(), dir.file("ArquivosJogo").c_str()), 0);
    std::string save = dir.file("Jogo_Salvo.pxo");
    {
        std::ofstream out(save, std::ios::binary);
        out << "0\n0\n0\n0\n100000000\n0\n0\n0\n0\n" << maxSavedRecords + 1 << "\n0\n0\n0.4\n0\n0\n0.3\n0\n1\n1\n2012\n";
        for (int i = 0; i <= maxSavedRecords; ++i) out << "1.000000\n-0.900000\n1.000000\n0.000000\n";
    }
    std::string before = readFile(save);

    // Without the refusal the game would run on: the timeout ends it (status 124).
    std::string command = "cd '" + dir.path.string() + "' && timeout 120 '" VILAROTA_BINARY_DIR "/vilarota' 2>&1 >/dev/null; echo \"status=$?\"";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);

    EXPECT_NE(output.find("status=1\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Vilarota: Jogo_Salvo.pxo holds more than 1000000 road tiles"), std::string::npos) << output;
    EXPECT_EQ(readFile(save), before);
    EXPECT_FALSE(std::ifstream(save + ".tmp").good());
}

}  // namespace
