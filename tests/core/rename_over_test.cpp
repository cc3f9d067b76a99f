// A file put over another takes its name for good: once the new save is
// removed or moved aside, the old one never comes back under the name (the
// browser's in-memory file system brought it back after a plain rename).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/file_replace.h"
#include "platform/rename_over.h"
#include "support/temp_dir.h"

namespace {

// What the name holds: its text, or "(none)" when nothing is there.
std::string held(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? readFile(path) : "(none)";
}

// What is done with the new save after it replaced the old one.
struct Afterwards {
    const char* name;
    void (*apply)(const std::string& save);
    const char* saveHolds;
    const char* bakHolds;
};

class RenameOverAfterwards : public ::testing::TestWithParam<Afterwards> {};

// An old save and an older .bak; the new save replaces the old one as every
// save does, then goes; last the .bak goes too, and nothing comes back.
TEST_P(RenameOverAfterwards, TheReplacedFileNeverComesBack) {
    const Afterwards& c = GetParam();
    TempDir dir;
    const std::string save = dir.file("Jogo_Salvo.pxo");
    const std::string bak = save + ".bak";
    writeFile(save, "old");
    writeFile(bak, "older");
    ASSERT_TRUE(replaceFile(resolvePathTarget(save), [](std::FILE* f) { return std::fputs("new", f) >= 0; }));
    ASSERT_EQ(held(save), "new");
    c.apply(save);
    EXPECT_EQ(held(save), c.saveHolds);
    EXPECT_EQ(held(bak), c.bakHolds);
    ASSERT_EQ(unlink(bak.c_str()), 0);
    EXPECT_EQ(held(bak), "(none)");
}

INSTANTIATE_TEST_SUITE_P(Replaced, RenameOverAfterwards, ::testing::Values(
    Afterwards{"Removed", [](const std::string& s) { ASSERT_EQ(unlink(s.c_str()), 0); }, "(none)", "older"},
    Afterwards{"MovedToBak",
               [](const std::string& s) { ASSERT_TRUE(renameOver(s.c_str(), (s + ".bak").c_str())); }, "(none)", "new"},
    Afterwards{"KeptAsBakUnderANewFile",
               [](const std::string& s) {
                   std::string why;
                   const int fd = createKeepingOld(s, why);
                   ASSERT_GE(fd, 0) << why;
                   ASSERT_EQ(write(fd, "newest", 6), 6);
                   close(fd);
               },
               "newest", "new"}),
    [](const auto& info) { return std::string(info.param.name); });

// A rename from a name where nothing is fails and leaves the target.
TEST(RenameOver, AMissingSourceLeavesTheTarget) {
    TempDir dir;
    const std::string save = dir.file("Jogo_Salvo.pxo");
    writeFile(save, "kept");
    EXPECT_FALSE(renameOver(dir.file("missing.tmp").c_str(), save.c_str()));
    EXPECT_EQ(held(save), "kept");
}

}  // namespace
