// BMP files as ImageMagick writes them, each decoded and compared pixel for
// pixel with ImageMagick's own decoding of the same file. The files are made at
// test time from ImageMagick's built-in pictures; the set-up script installs it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/dib.h"

extern char** environ;

namespace {

using Bytes = std::vector<unsigned char>;

const char* const convertPath = "/usr/bin/convert";

// Runs convert with `args`, its output thrown away; true when it succeeded.
bool runConvert(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(convertPath)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawn(&pid, convertPath, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Bytes readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                std::streamsize(bytes.size()));
}

uint32_t le32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// The same uncompressed picture stored top-down: the info header's height
// negated and the rows in reverse order. ImageMagick writes none itself but
// reads them, so its decoding still is the reference.
Bytes asTopDown(Bytes file) {
    int32_t width = int32_t(le32(file, 18)), height = int32_t(le32(file, 22));
    uint32_t bits = le32(file, 28) & 0xFFFF, offset = le32(file, 10);
    size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    Bytes rows(file.begin() + offset, file.begin() + offset + stride * size_t(height));
    for (int32_t r = 0; r < height; ++r)
        std::memcpy(&file[offset + size_t(r) * stride], &rows[size_t(height - 1 - r) * stride], stride);
    put32(file, 22, uint32_t(-height));
    return file;
}

struct MagickCase {
    const char* name;
    std::vector<std::string> picture;  // convert's arguments before the output file
    const char* format;                // BMP, BMP2 or BMP3
    // Header size, bits per pixel and compression the file must have, so
    // that a change in ImageMagick cannot quietly drop an encoding from the
    // table. Header 12 carries no compression.
    uint32_t headerSize, bitCount, compression;
    bool topDown = false;              // rewritten top-down before decoding
    const char* message = nullptr;     // refused with this, or decoded
    // ImageMagick 6.9 misreads its own RLE8 files one or two pixels wide
    // (the upper rows come out in colour 0); such a file is compared only
    // with its uncompressed twin.
    bool magickMisreads = false;
};

std::string caseName(const testing::TestParamInfo<MagickCase>& info) { return info.param.name; }
void PrintTo(const MagickCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> rose = {"rose:"};
const std::vector<std::string> rose256 = {"rose:", "-colors", "256", "-type", "Palette"};
const std::vector<std::string> rose16 = {"rose:", "-colors", "16", "-type", "Palette"};
const std::vector<std::string> roseMono = {"rose:", "-monochrome"};

std::vector<std::string> sized(std::vector<std::string> picture, const char* size) {
    picture.insert(picture.begin() + 1, {"-resize", std::string(size) + "!"});
    return picture;
}

std::vector<std::string> plus(std::vector<std::string> picture, std::vector<std::string> more) {
    picture.insert(picture.end(), more.begin(), more.end());
    return picture;
}

const std::vector<std::string> rle = {"-compress", "RLE"};
const std::vector<std::string> none = {"-compress", "None"};

std::vector<MagickCase> magickCases() {
    return {
        // RLE8: every row is padded to a word with pixels past its end.
        {"Rle8Rose70x46", plus(rose256, rle), "BMP3", 40, 8, 1},
        {"Rle8Width71", plus(sized(rose256, "71x45"), rle), "BMP3", 40, 8, 1},
        {"Rle8Width69", plus(sized(rose256, "69x13"), rle), "BMP3", 40, 8, 1},
        {"Rle8Width1", plus(sized(rose256, "1x9"), rle), "BMP3", 40, 8, 1, false, nullptr, true},
        {"Rle8Width2", plus(sized(rose256, "2x9"), rle), "BMP3", 40, 8, 1, false, nullptr, true},
        {"Rle8Width3", plus(sized(rose256, "3x9"), rle), "BMP3", 40, 8, 1},
        {"Rle8TwoColours", plus(plus(rose, {"-colors", "2", "-type", "Palette"}), rle), "BMP3", 40, 8, 1},
        {"Rle8LongRunsWidth601",
         {"-size", "601x5", "xc:#336699", "-type", "Palette", "-compress", "RLE"}, "BMP3", 40, 8, 1},
        {"Rle8GradientWidth258", {"-size", "258x3", "gradient:red-blue", "-colors", "200", "-type", "Palette",
                                  "-compress", "RLE"}, "BMP3", 40, 8, 1},
        {"Rle8Default", rose256, "BMP3", 40, 8, 1},
        // Uncompressed, info header.
        {"Bits1Rose", roseMono, "BMP3", 40, 1, 0},
        {"Bits1Width13", sized(roseMono, "13x5"), "BMP3", 40, 1, 0},
        {"Bits4Rose", rose16, "BMP3", 40, 4, 0},
        {"Bits4Width5", sized(rose16, "5x3"), "BMP3", 40, 4, 0},
        {"Bits8Rose", plus(rose256, none), "BMP3", 40, 8, 0},
        {"Bits8Width3", plus(sized(rose256, "3x40"), none), "BMP3", 40, 8, 0},
        {"Bits24Rose", plus(rose, {"-type", "TrueColor"}), "BMP3", 40, 24, 0},
        {"Bits24Width1", plus(sized(rose, "1x3"), {"-type", "TrueColor"}), "BMP3", 40, 24, 0},
        {"Bits24Width2", plus(sized(rose, "2x3"), {"-type", "TrueColor"}), "BMP3", 40, 24, 0},
        {"Bitfields16Rgb565", plus(rose, {"-define", "bmp:subtype=RGB565"}), "BMP3", 40, 16, 3},
        {"Bitfields16Rgb555Width71", plus(sized(rose, "71x9"), {"-define", "bmp:subtype=RGB555"}), "BMP3", 40, 16,
         3},
        {"Bits32WithAlpha", plus(rose, {"-alpha", "set", "-channel", "A", "-evaluate", "set", "50%", "+channel",
                                        "-define", "bmp3:alpha=true"}), "BMP3", 40, 32, 0},
        // Core header (BMP2): 3-byte colour table entries, never compressed.
        {"CoreBits1", roseMono, "BMP2", 12, 1, 0},
        {"CoreBits4", rose16, "BMP2", 12, 4, 0},
        {"CoreBits8Width69", sized(rose256, "69x13"), "BMP2", 12, 8, 0},
        {"CoreBits8AskedForRle", plus(rose256, rle), "BMP2", 12, 8, 0},
        {"CoreBits24", plus(rose, {"-type", "TrueColor"}), "BMP2", 12, 24, 0},
        // Top-down rows, rewritten from ImageMagick's bottom-up files.
        {"TopDownBits24", plus(sized(rose, "7x5"), {"-type", "TrueColor"}), "BMP3", 40, 24, 0, true},
        {"TopDownBits8", plus(sized(rose256, "9x4"), none), "BMP3", 40, 8, 0, true},
        // ImageMagick's default is the 124-byte header, which the game refuses.
        {"DefaultV5Header", rose, "BMP", 124, 24, 0, false, "Unknown DIB file format.\n"},
    };
}

class DibImageMagick : public testing::TestWithParam<MagickCase> {
protected:
    void SetUp() override {
        if (access(convertPath, X_OK) != 0)
            GTEST_SKIP() << convertPath << " is missing: install ImageMagick (scripts/setup.sh does)";
        char pattern[] = "/tmp/vilarota-magick-XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern));
        dir = pattern;
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    // ImageMagick's decoding of `bmp` in the decoder's layout: its rows run
    // from the top, the decoder's from the bottom.
    Bytes magickReading(const std::string& bmp, const RgbImage& like) {
        std::string reference = dir + "/reference.rgb";
        if (!runConvert({bmp, "-depth", "8", "rgb:" + reference})) return {};
        Bytes theirs = readAll(reference);
        size_t row = size_t(like.width) * 3;
        if (theirs.size() != row * size_t(like.height)) return {};
        Bytes bottomUp;
        for (int r = like.height - 1; r >= 0; --r)
            bottomUp.insert(bottomUp.end(), theirs.begin() + ptrdiff_t(size_t(r) * row),
                            theirs.begin() + ptrdiff_t(size_t(r + 1) * row));
        return bottomUp;
    }
    std::string dir;
};

TEST_P(DibImageMagick, DecodesAsImageMagickDoes) {
    const MagickCase& c = GetParam();
    std::string bmp = dir + "/picture.bmp";
    ASSERT_TRUE(runConvert(plus(c.picture, {std::string(c.format) + ":" + bmp})));
    Bytes file = readAll(bmp);
    ASSERT_GE(file.size(), 54u);
    ASSERT_EQ(le32(file, 14), c.headerSize);
    if (c.headerSize == 12) {
        ASSERT_EQ(file[24] | file[25] << 8, int(c.bitCount));
    } else {
        ASSERT_EQ(le32(file, 28) & 0xFFFF, c.bitCount);
        ASSERT_EQ(le32(file, 30), c.compression);
    }
    if (c.topDown) writeAll(bmp, file = asTopDown(file));

    testing::internal::CaptureStderr();
    std::optional<RgbImage> image = decodeDibMemory(file.data(), file.size());
    std::string err = testing::internal::GetCapturedStderr();
    if (c.message) {
        EXPECT_FALSE(image);
        EXPECT_EQ(err, c.message);
        return;
    }
    EXPECT_EQ(err, "");
    ASSERT_TRUE(image);

    if (!c.magickMisreads) {
        EXPECT_EQ(image->pixels, magickReading(bmp, *image)) << "ImageMagick's reading";
    }
    if (c.compression == 0) return;
    // RLE loses nothing: the picture equals the same one stored uncompressed.
    std::string twin = dir + "/twin.bmp";
    ASSERT_TRUE(runConvert(plus(plus(c.picture, none), {std::string(c.format) + ":" + twin})));
    EXPECT_EQ(image->pixels, magickReading(twin, *image)) << "the uncompressed twin";
}

INSTANTIATE_TEST_SUITE_P(Files, DibImageMagick, testing::ValuesIn(magickCases()), caseName);

}  // namespace
