// RLE bitmaps whose every row, the last one included, ends with an
// end-of-line code before the end-of-bitmap code, as many writers lay them
// out: valid streams that must decode to the whole picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dib.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

const std::uint32_t palette[4] = {0x0A0B0C, 0x445566, 0x778899, 0xAABBCC};

// A BMP file with the 40-byte header, the four colours above and `stream`
// as its pixel data; compression 1 is RLE8, 2 is RLE4.
Bytes rleBmp(int width, int height, int bitCount, std::uint32_t compression, const Bytes& stream) {
    const std::uint32_t pixelsAt = 14 + 40 + 4 * 4;
    Bytes out = {'B', 'M'};
    put32(out, pixelsAt + std::uint32_t(stream.size()));
    put32(out, 0);
    put32(out, pixelsAt);
    put32(out, 40);
    put32(out, std::uint32_t(width));
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, std::uint32_t(bitCount));
    put32(out, compression);
    put32(out, std::uint32_t(stream.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, 4);
    put32(out, 0);
    for (std::uint32_t c : palette) {
        out.insert(out.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), 0});
    }
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

struct RowEndCase {
    std::string name;
    Bytes file;
    int width, height;
    std::vector<int> indexes;  // palette index of each pixel, bottom row first
};

std::vector<RowEndCase> rowEndCases() {
    return {
        {"Rle8OneRow", rleBmp(4, 1, 8, 1, {0x04, 0x02, 0x00, 0x00, 0x00, 0x01}), 4, 1, {2, 2, 2, 2}},
        {"Rle8EveryRow",
         rleBmp(3, 2, 8, 1, {0x02, 0x01, 0x01, 0x03, 0x00, 0x00, 0x00, 0x03, 0x03, 0x02, 0x01, 0x00, 0x00, 0x00,
                             0x00, 0x01}),
         3, 2, {1, 1, 3, 3, 2, 1}},
        {"Rle8ShortLastRow", rleBmp(4, 2, 8, 1, {0x04, 0x01, 0x00, 0x00, 0x02, 0x03, 0x00, 0x00, 0x00, 0x01}), 4,
         2, {1, 1, 1, 1, 3, 3, 0, 0}},
        {"Rle4OneRow", rleBmp(5, 1, 4, 2, {0x05, 0x12, 0x00, 0x00, 0x00, 0x01}), 5, 1, {1, 2, 1, 2, 1}},
        {"Rle4EveryRow",
         rleBmp(3, 2, 4, 2, {0x03, 0x33, 0x00, 0x00, 0x00, 0x03, 0x21, 0x30, 0x00, 0x00, 0x00, 0x01}), 3, 2,
         {3, 3, 3, 2, 1, 3}},
    };
}

TEST(DibRowEnd, EndOfLineAfterTheLastRowDecodes) {
    for (const RowEndCase& c : rowEndCases()) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        std::optional<RgbImage> image = decodeDibMemory(c.file.data(), c.file.size());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        Bytes expected;
        for (int i : c.indexes) {
            const std::uint32_t colour = palette[i];
            expected.insert(expected.end(), {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)});
        }
        EXPECT_EQ(image->pixels, expected);
    }
}

}  // namespace
