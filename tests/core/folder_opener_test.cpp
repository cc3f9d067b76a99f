// The file manager's opener on Linux: xdg-open found on PATH is started with
// the folder as its one argument, however the folder is named, and the game
// goes on without waiting; with none on PATH the failure is one line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/folder_opener.h"
#include "support/temp_dir.h"

namespace {

// PATH for the length of a test.
struct PathFor {
    std::string old = std::getenv("PATH") ? std::getenv("PATH") : "";
    explicit PathFor(const std::string& path) { setenv("PATH", path.c_str(), 1); }
    ~PathFor() { setenv("PATH", old.c_str(), 1); }
};

std::string readWhenThere(const std::string& path, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        if (text.str().find("end\n") != std::string::npos) return text.str();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

// A stand-in for xdg-open: writes each argument on a line of its own, then
// "end", and takes five seconds, which the caller must not wait for (a
// wide margin: a loaded machine may take a while to start the opener).
void writeFakeOpener(TempDir& dir, const std::string& output) {
    const std::string opener = dir.file("xdg-open");
    std::ofstream(opener) << "#!/bin/sh\nexec </dev/null >/dev/null 2>&1\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << output
                          << ".part'\necho end >> '" << output << ".part'\nmv '" << output << ".part' '" << output
                          << "'\nsleep 5\n";
    chmod(opener.c_str(), 0755);
}

TEST(FolderOpener, TheOpenerGetsTheFolderAsItsOneArgumentAndIsNotWaitedFor) {
    TempDir bin;
    const std::string output = bin.file("opened.txt");
    writeFakeOpener(bin, output);
    PathFor path(bin.path.string() + ":/usr/bin:/bin");
    for (const std::string folder : {"/home/joão/Área de Trabalho/Vilarota", "/tmp/a 'quoted' $HOME; rm -rf x", "/x\ny"}) {
        SCOPED_TRACE(folder);
        std::remove(output.c_str());
        std::string why;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(openInFileManager(folder, why)) << why;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(4000)) << "the game waited for the opener";
        EXPECT_EQ(readWhenThere(output, 10000), folder + "\nend\n");
    }
}

TEST(FolderOpener, WithoutAnOpenerTheFailureIsOneLine) {
    TempDir empty;
    PathFor path(empty.path.string());
    std::string why;
    EXPECT_FALSE(openInFileManager("/tmp", why));
    EXPECT_NE(why.find("xdg-open could not be started"), std::string::npos) << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << why;
}

}  // namespace
