/*
 * Checks that quickDigest() notices a changed, moved, added or removed byte, and that fileHolds()
 * accepts a file only when its contents equal the given bytes in full. Both tests build on the
 * same fixed text, so a failure repeats. The second rewrites one file in a temporary folder for
 * each case, then tries a missing path, a folder and a pipe.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "shell/state_change.h"
#include "support/temp_dir.h"

namespace {

// Save-like text long enough for every lane and a tail.
std::string sampleBytes() {
    std::string bytes;
    for (int i = 0; i < 50; ++i) bytes += std::to_string(i * 37 % 101) + ".250000\n";
    return bytes;
}

TEST(StateChange, EveryChangedOrMovedByteChangesTheDigest) {
    const std::string bytes = sampleBytes();
    const std::string digest = quickDigest(bytes);
    EXPECT_EQ(quickDigest(std::string(bytes)), digest);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string changed = bytes;
        // The replacement always differs from the original byte: '1' becomes '2', anything else
        // becomes '1'.
        changed[i] = changed[i] == '1' ? '2' : '1';
        EXPECT_NE(quickDigest(changed), digest) << "byte " << i;
    }
    std::string swapped = bytes;  // the same bytes in another order
    // These two bytes differ, '0' from the first number and '7' from "47.250000", so the swap
    // really alters the text.
    std::swap(swapped[0], swapped[40]);
    EXPECT_NE(quickDigest(swapped), digest);
    EXPECT_NE(quickDigest(bytes + '\0'), digest);
    EXPECT_NE(quickDigest(bytes.substr(1)), digest);
}

struct FileCase {
    const char* name;
    std::string onDisk;
    bool holds;
};

TEST(StateChange, AFileHoldsTheBytesOnlyWhenEveryByteMatches) {
    const std::string bytes = sampleBytes() + std::string(200000, '7');  // several reads
    std::string lastDiffers = bytes;
    lastDiffers.back() = '8';
    const std::vector<FileCase> cases = {
        {"the same bytes", bytes, true},
        {"the last byte differs", lastDiffers, false},
        {"one byte short", bytes.substr(0, bytes.size() - 1), false},
        {"one byte more", bytes + "\n", false},
        {"empty", "", false},
    };
    TempDir dir;
    for (const FileCase& c : cases) {
        writeFile(dir.file("save"), c.onDisk);
        EXPECT_EQ(fileHolds(dir.file("save").c_str(), bytes), c.holds) << c.name;
    }
    EXPECT_FALSE(fileHolds(dir.file("missing").c_str(), bytes));
    EXPECT_FALSE(fileHolds(dir.path.string().c_str(), bytes)) << "a folder";
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    EXPECT_FALSE(fileHolds(dir.file("pipe").c_str(), "")) << "a pipe, never opened to wait for a writer";
}

}  // namespace
