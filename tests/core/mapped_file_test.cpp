// Read-only mappings of files that another program may cut short while they
// are read: the lost pages read as zeros and the cut is reported, where a
// plain mapping would end the game with SIGBUS.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/mapped_file.h"
#include "support/temp_dir.h"

namespace {

const size_t page = size_t(sysconf(_SC_PAGESIZE));

// The files live in a folder of each test process's own: ctest runs the
// cases as separate processes side by side, and they cut their files.
const TempDir& scratch() {
    static const TempDir dir;
    return dir;
}

std::string scratchFile(const char* name, size_t bytes) {
    const std::string path = scratch().file(name);
    FILE* f = std::fopen(path.c_str(), "wb");
    for (size_t i = 0; i < bytes; ++i) std::fputc('a' + int(i % 26), f);
    std::fclose(f);
    return path;
}

// Every byte, so each page is touched after the cut.
std::string readAll(const MappedFile& file) {
    return std::string(file.data, file.size);
}

struct CutCase {
    const char* name;
    size_t fileBytes;
    size_t keptBytes;  // what the file is cut to after mapping; fileBytes: not cut
    bool cut;          // whether the cut is reported
    size_t limit = SIZE_MAX;  // the most bytes asked for; beyond the file: the whole file
};

class MappedFileCutTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(MappedFileCutTest, LostPagesReadAsZerosAndAreReported) {
    const CutCase& c = GetParam();
    const std::string path = scratchFile("mapped_cut.txt", c.fileBytes);
    MappedFile file;
    ASSERT_TRUE(mapRegularFile(path.c_str(), std::min(c.limit, c.fileBytes + 1), &file));
    ASSERT_EQ(file.size, std::min(c.limit, c.fileBytes));
    ASSERT_EQ(truncate(path.c_str(), off_t(c.keptBytes)), 0);

    const std::string bytes = readAll(file);
    // The bytes the file kept read as before; the rest of the page the cut
    // falls in reads as zeros (as the kernel gives it), and so do the lost
    // pages past it.
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char expected = i < c.keptBytes ? char('a' + int(i % 26)) : '\0';
        ASSERT_EQ(bytes[i], expected) << "byte " << i;
    }
    EXPECT_EQ(mappedFileWasCut(file), c.cut);
    std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MappedFileCutTest,
    ::testing::Values(CutCase{"not_cut", 3 * page + 100, 3 * page + 100, false},
                      CutCase{"cut_inside_the_last_page", 3 * page + 100, 3 * page + 10, true},
                      CutCase{"cut_to_one_page", 3 * page + 100, page, true},
                      CutCase{"cut_mid_page", 3 * page + 100, page + 7, true},
                      CutCase{"emptied", 2 * page, 0, true},
                      // Only the bytes asked for are mapped, and a cut past them loses none.
                      CutCase{"cut_past_the_bytes_asked_for", 3 * page + 100, 2 * page, false, page + 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MappedFile, AFreshMappingOfTheSameFileStartsUncut) {
    const std::string path = scratchFile("mapped_again.txt", 2 * page);
    {
        MappedFile file;
        ASSERT_TRUE(mapRegularFile(path.c_str(), 4 * page, &file));
        ASSERT_EQ(truncate(path.c_str(), 0), 0);
        readAll(file);
        ASSERT_TRUE(mappedFileWasCut(file));
    }
    scratchFile("mapped_again.txt", 2 * page);
    MappedFile again;
    ASSERT_TRUE(mapRegularFile(path.c_str(), 4 * page, &again));
    EXPECT_EQ(readAll(again).substr(0, 3), "abc");
    EXPECT_FALSE(mappedFileWasCut(again));
    std::remove(path.c_str());
}

// Each mapping open at once has its own guard: a cut in either one is mended
// and reported for that one alone.
TEST(MappedFile, TwoMappingsOpenAtOnceKeepTheirOwnGuards) {
    for (int cutOne = 0; cutOne < 2; ++cutOne) {
        SCOPED_TRACE(cutOne == 0 ? "the first cut" : "the second cut");
        const std::string paths[2] = {scratchFile("mapped_first.txt", 3 * page), scratchFile("mapped_second.txt", 3 * page)};
        MappedFile files[2];
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(mapRegularFile(paths[i].c_str(), 4 * page, &files[i]));
        ASSERT_EQ(truncate(paths[cutOne].c_str(), off_t(page)), 0);
        for (int i = 0; i < 2; ++i) {
            const std::string bytes = readAll(files[i]);
            EXPECT_EQ(bytes[2 * page], i == cutOne ? '\0' : char('a' + int(2 * page % 26))) << i;
            EXPECT_EQ(mappedFileWasCut(files[i]), i == cutOne) << i;
        }
        for (const std::string& path : paths) std::remove(path.c_str());
    }
}

// Only the guarded mappings are mended: a SIGBUS anywhere else is a real
// fault and still ends the program.
TEST(MappedFileDeathTest, OtherBusErrorsStillEndTheProgram) {
    const std::string guarded = scratchFile("mapped_guarded.txt", 2 * page);
    const std::string plain = scratchFile("mapped_plain.txt", 2 * page);
    EXPECT_EXIT(
        {
            MappedFile file;
            if (!mapRegularFile(guarded.c_str(), 4 * page, &file)) _exit(3);
            int fd = open(plain.c_str(), O_RDONLY);
            auto* bytes = static_cast<volatile const char*>(mmap(nullptr, 2 * page, PROT_READ, MAP_PRIVATE, fd, 0));
            if (truncate(plain.c_str(), 0) != 0) _exit(4);
            char sum = bytes[page + 1];
            _exit(sum == 0 ? 5 : 6);
        },
        ::testing::KilledBySignal(SIGBUS), "");
    std::remove(guarded.c_str());
    std::remove(plain.c_str());
}

}  // namespace
