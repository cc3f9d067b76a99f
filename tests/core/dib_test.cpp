/*
 * Builds bitmaps byte by byte in memory, decodes them and compares the exact pixels, or the exact
 * text on standard error when a bitmap must be refused. A BmpSpec describes a bitmap, buildBmp
 * turns it into bytes and decodeCapturing decodes those while collecting the messages; expected
 * colours go through rgb to reach the decoder's byte order, bottom row first. Named base bitmaps
 * are copied and altered, so a case states just what differs from its base. Wider sweeps fill the
 * rows with repeatable noise and check the result against a slow second reading, or against the
 * same pixels decoded under explicit masks. The remaining tests go through real files: a scratch
 * folder for paths, pipes and oversized files, then the seeds and textures of the source tree.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dib.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Compared as whole strings, newline included, so a second message or a changed word fails the
// test.
const char* const conversionError = "Image file conversion error.\n";
const char* const unknownFormat = "Unknown DIB file format.\n";

// What a test bitmap holds; buildBmp lays it out as a writer would.
struct BmpSpec {
    // 12 selects the core layout with 16-bit sizes and 3-byte colours; other values get the
    // 40-byte layout, padded or cut to this length.
    uint32_t headerSize = 40;
    // False leaves out the 14-byte file header, and with it the pixel offset, which gives a packed
    // DIB.
    bool fileHeader = true;
    int32_t width = 1;
    int32_t height = 1;  // negative: top-down rows
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    // Written as it stands, whatever the length of the palette, so a case can make the two
    // disagree. A core header has no such field.
    uint32_t colorsUsed = 0;
    std::vector<uint32_t> palette;  // 0xRRGGBB, written in the file's B, G, R order
    std::vector<uint32_t> masks;    // written right after the header
    Bytes pixels;                   // pixel data exactly as stored
    uint32_t gap = 0;               // junk between the colour table and the pixels
    int64_t pixelOffset = -1;       // file header's offset; -1: where the pixels are
};

// Little-endian, low 16 bits only; wider values lose their upper half.
void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Low half first: 0x00112233 is stored as 33 22 11 00.
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Writes file header, info header, masks, colour table, gap and pixels in that order, and does not
// check that they agree, so that a spec can describe a broken file. For bits24 the pixels start at
// 14 + 40 = 54 and the file is 54 + 24 = 78 bytes long.
Bytes buildBmp(const BmpSpec& s) {
    size_t entry = s.headerSize == 12 ? 3 : 4;
    size_t start = s.fileHeader ? 14 : 0;
    // Worked out before anything is written, because the file header at the front already needs
    // it. For bits8 it is 14 + 40 + 4 * 4 = 70.
    size_t pixelsAt = start + s.headerSize + 4 * s.masks.size() + entry * s.palette.size() + s.gap;
    Bytes out;
    if (s.fileHeader) {
        out.push_back('B');
        out.push_back('M');
        put32(out, uint32_t(pixelsAt + s.pixels.size()));
        put32(out, 0);
        // An offset given by the spec changes this field alone; the pixels stay where they are, so
        // the header can point to the wrong place.
        put32(out, s.pixelOffset < 0 ? uint32_t(pixelsAt) : uint32_t(s.pixelOffset));
    }
    put32(out, s.headerSize);
    if (s.headerSize == 12) {
        put16(out, uint32_t(s.width));
        put16(out, uint32_t(s.height));
        put16(out, 1);
        put16(out, s.bitCount);
    } else {
        put32(out, uint32_t(s.width));
        put32(out, uint32_t(s.height));
        put16(out, 1);
        put16(out, s.bitCount);
        put32(out, s.compression);
        put32(out, uint32_t(s.pixels.size()));
        put32(out, 2835);
        put32(out, 2835);
        put32(out, s.colorsUsed);
        put32(out, 0);
        // Size 108 gets 68 zero bytes after the 40 written; a size below 40 cuts fields off again,
        // 16 keeping what goes up to the bit count.
        out.resize(start + s.headerSize, 0);  // later, longer headers
    }
    for (uint32_t m : s.masks) put32(out, m);
    for (uint32_t c : s.palette) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c >> 16));
        // The fourth byte exists in the 4-byte entries alone; writing it after a core header would
        // shift the later colours and the pixels.
        if (entry == 4) out.push_back(0);
    }
    // No channel of the test colours is 0xEE, so a decoder that ignored the pixel offset would
    // show these bytes as wrong colours.
    out.insert(out.end(), s.gap, 0xEE);
    out.insert(out.end(), s.pixels.begin(), s.pixels.end());
    return out;
}

// Expected picture as 0xRRGGBB colours, bottom row first.
Bytes rgb(const std::vector<uint32_t>& colours) {
    Bytes out;
    for (uint32_t c : colours) {
        // High byte first, the reverse of the file's order: 0x112233 gives 11 22 33. There is no
        // padding between rows, so the result can be compared with the decoded pixels as a whole.
        out.push_back(uint8_t(c >> 16));
        out.push_back(uint8_t(c >> 8));
        out.push_back(uint8_t(c));
    }
    return out;
}

// Decoding through a buffer of exactly the file's size, so the sanitizers see
// any read past it. Returns what went to standard error.
std::string decodeCapturing(const Bytes& file, std::optional<RgbImage>& image) {
    Bytes exact(file);
    // googletest allows one capture of standard error at a time, so it has to be closed by
    // GetCapturedStderr before another one starts.
    testing::internal::CaptureStderr();
    image = decodeDibMemory(exact.data(), exact.size());
    return testing::internal::GetCapturedStderr();
}

// Fills the table up to n entries with black. A core header cannot say how many colours it has, so
// its 8-bit table needs the full 256.
std::vector<uint32_t> padPalette(std::vector<uint32_t> p, size_t n) {
    p.resize(n, 0);
    return p;
}

// The fifteen channel bytes are all different, so a swapped channel or a wrong table entry cannot
// give the right picture by accident.
constexpr uint32_t A = 0x112233, B = 0x445566, C = 0x778899, D = 0xAABBCC, Z = 0x0A0B0C;

// Width and height are those of the decoded image, so the height is positive here even where the
// spec has a negative one for top-down rows.
struct DecodeCase {
    std::string name;
    BmpSpec spec;
    int width;
    int height;
    std::vector<uint32_t> expected;  // bottom row first
};

// Works on a copy, so the shared base bitmap stays as it is. The change is a plain function
// pointer, which a lambda converts to only if it captures nothing.
BmpSpec with(BmpSpec s, void (*change)(BmpSpec&)) {
    change(s);
    return s;
}

// Without a file header there is no stored offset: the decoder has to find the pixels from the
// sizes of the header, masks and colour table.
BmpSpec packed(BmpSpec s) {
    s.fileHeader = false;
    return s;
}

// The values follow the field order of BmpSpec, so a field inserted in the middle there would
// shift them. The indexes 3, 0, 2 name D, A, C; the fourth byte pads the row to a multiple of
// four.
const BmpSpec bits8{40, true, 3, 1, 8, 0, 4, {A, B, C, D}, {}, {3, 0, 2, 0}};
// A row is 3 * 3 = 9 bytes of B, G, R padded to 12. The two rows hold different colours, so a
// wrong row order shows.
const BmpSpec bits24{40, true, 3, 2, 24, 0, 0, {}, {},
                     {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x99, 0x88, 0x77, 0, 0, 0,
                      0x99, 0x88, 0x77, 0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0, 0}};
// The words are 0xF800, 0x07E0 and 0x0400. The last one has green 32 out of 63, which must widen
// to 0x82; the final two bytes pad the 6-byte row to 8.
const BmpSpec bitfields16{40, true, 3, 1, 16, 3, 0, {}, {0xF800, 0x07E0, 0x001F},
                          {0x00, 0xF8, 0xE0, 0x07, 0x00, 0x04, 0, 0}};
// The table holds 256 entries of 3 bytes although four colours are in use; a decoder stepping 4
// bytes per entry would pick wrong colours.
const BmpSpec core8{12, true, 3, 1, 8, 0, 0, padPalette({A, B, C, D}, 256), {}, {2, 1, 3, 0}};
const BmpSpec core24{12, true, 1, 1, 24, 0, 0, {}, {}, {0x33, 0x22, 0x11, 0}};

// RLE8, 6 x 4: encoded run, absolute run with its pad byte, end of line,
// delta, an even absolute run and end of bitmap without a last end of line.
const BmpSpec rle8{40, true, 6, 4, 8, 1, 4, {Z, B, C, D}, {},
                   {0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x00, 0x00, 0x00, 0x00,
                    0x02, 0x02, 0x00, 0x02, 0x02, 0x01,
                    0x02, 0x03, 0x00, 0x00,
                    0x00, 0x04, 0x01, 0x02, 0x03, 0x01, 0x02, 0x02, 0x00, 0x01}};
// Bottom row: a run of three B, then C, D, Z copied and a pad byte. Second row: two C, then a
// delta of 2 right and 1 up moves from x = 2 to x = 4 in the third row, where two D follow. The
// top row is B, C, D, B copied and a run of two C. Pixels that were jumped over keep colour 0,
// which is Z.
const std::vector<uint32_t> rle8Picture = {B, B, B, C, D, Z,  C, C, Z, Z, Z, Z,
                                           Z, Z, Z, Z, D, D,  B, C, D, B, C, C};

// RLE4, 7 x 3: alternating-nibble run, absolute run of 5 nibbles (3 bytes and
// a pad byte), delta along the row, end of line, end of bitmap.
const BmpSpec rle4{40, true, 7, 3, 4, 2, 4, {Z, B, C, D}, {},
                   {0x02, 0x12, 0x00, 0x05, 0x30, 0x12, 0x30, 0x00, 0x00, 0x00,
                    0x00, 0x02, 0x03, 0x00, 0x03, 0x33, 0x00, 0x00,
                    0x07, 0x21, 0x00, 0x01}};
// Bottom row: the run 02 12 gives B, C and the copied nibbles 3, 0, 1, 2, 3 give D, Z, B, C, D. In
// the second row the delta skips three pixels, three D follow and the last pixel stays Z. In the
// top row 07 21 alternates C and B, starting and ending with C.
const std::vector<uint32_t> rle4Picture = {B, C, D, Z, B, C, D,  Z, Z, Z, D, D, D, Z,
                                           C, B, C, B, C, B, C};

// ImageMagick's rows: runs past the row end (its word padding written as
// pixels, here with indexes beyond the colour table) lose the part outside.
BmpSpec rle8PastRowEnd = with(rle8, [](BmpSpec& s) {
    s.width = 4;
    s.height = 2;
    // In the first row four of the five B fit, and the run of index 9 lies wholly outside. In the
    // second, three C are followed by a copied run of five of which only the first, B, fits. The
    // other four bytes and the pad byte must still be stepped over, or they would be read as
    // codes.
    s.pixels = {0x05, 0x01, 0x02, 0x09, 0x00, 0x00,
                0x03, 0x02, 0x00, 0x05, 0x01, 0x09, 0x09, 0x09, 0x09, 0x00, 0x00, 0x01};
});
BmpSpec rle4PastRowEnd = with(rle4, [](BmpSpec& s) {
    s.width = 3;
    s.height = 2;
    // The run of four keeps B, C, B. The copied nibbles 2, 3, 1, F, F keep C, D, B; their three
    // bytes plus a pad byte must be consumed in full before the end code.
    s.pixels = {0x04, 0x12, 0x00, 0x00, 0x00, 0x05, 0x23, 0x1F, 0xF0, 0x00, 0x00, 0x01};
});
// Encoded RLE4 runs that keep one pixel, by their count and by the row end:
// the unused second half-byte names no colour of the table, and need not.
BmpSpec rle4OnePixelRuns = with(rle4, [](BmpSpec& s) {
    s.width = 3;
    s.height = 1;
    // 01 1F paints B and 01 2E paints C. 03 3F would paint D, F, D, but just one column is left,
    // so F is never used.
    s.pixels = {0x01, 0x1F, 0x01, 0x2E, 0x03, 0x3F, 0x00, 0x01};
});
// Every row closed by end of line, the last one too, before end of bitmap.
BmpSpec rle8LastEndOfLine = with(rle8, [](BmpSpec& s) {
    s.width = 2;
    s.height = 2;
    // The second end of line leaves the position one row above the top. That is allowed as long as
    // nothing is painted there; the bad cases hold a run in that place.
    s.pixels = {0x02, 0x01, 0x00, 0x00, 0x02, 0x02, 0x00, 0x00, 0x00, 0x01};
});
// The largest picture a two-byte stream may claim: 128 pixels per byte.
BmpSpec rle8AsLargeAsItsStream = with(rle8, [](BmpSpec& s) {
    s.width = 16;
    s.height = 16;
    // This is the end-of-bitmap code alone, so nothing is painted and the 16 * 16 = 2 * 128 pixels
    // stay colour 0. One pixel more is refused, as the 257 x 1 bad case shows.
    s.pixels = {0x00, 0x01};
});

// Some values worked out: the bits 10011010 01 of 9A 40 read B A A B B A B A A B. The 16-bit word
// 0x2108 has 8 out of 31 in its three channels, which gives 0x42. The 10-bit red 0x200 out of
// 0x3FF gives 0x80. In the top-down cases the first stored row is the top one, so it comes last in
// the expected list.
std::vector<DecodeCase> decodeCases() {
    BmpSpec gap = bits24;
    gap.gap = 6;
    BmpSpec hintTable = packed(bits24);
    // At 24 bits the pixels do not use a colour table, yet its two entries take 8 bytes before
    // them. In a packed DIB these can be skipped only by way of the colours-used field.
    hintTable.colorsUsed = 2;
    hintTable.palette = {D, D};
    return {
        {"Bits1WidthTen", {40, true, 10, 2, 1, 0, 0, {A, B}, {},
                           {0x9A, 0x40, 0, 0, 0x65, 0x80, 0, 0}},
         10, 2, {B, A, A, B, B, A, B, A, A, B,  A, B, B, A, A, B, A, B, B, A}},
        {"Bits4ColorsUsedThree", {40, true, 3, 2, 4, 0, 3, {A, B, C}, {},
                                  {0x01, 0x20, 0, 0, 0x21, 0x00, 0, 0}},
         3, 2, {A, B, C, C, B, A}},
        {"Bits8PaletteInRgbOrder", bits8, 3, 1, {D, A, C}},
        {"Bits8PackedDib", packed(bits8), 3, 1, {D, A, C}},
        {"Bits16Default555", {40, true, 3, 1, 16, 0, 0, {}, {},
                              {0x00, 0x7C, 0xFF, 0x03, 0x08, 0x21, 0, 0}},
         3, 1, {0xFF0000, 0x00FFFF, 0x424242}},
        {"Bitfields16Mask565", bitfields16, 3, 1, {0xFF0000, 0x00FF00, 0x008200}},
        {"Bitfields16PackedDib", packed(bitfields16), 3, 1, {0xFF0000, 0x00FF00, 0x008200}},
        {"Bits24WidthThree", bits24, 3, 2, {A, B, C, C, A, B}},
        {"Bits24PackedDib", packed(bits24), 3, 2, {A, B, C, C, A, B}},
        {"Bits24PixelOffsetPastAGap", gap, 3, 2, {A, B, C, C, A, B}},
        {"Bits24PackedSkipsColoursUsedTable", hintTable, 3, 2, {A, B, C, C, A, B}},
        {"Bits32Default888", {40, true, 2, 1, 32, 0, 0, {}, {},
                              {0x33, 0x22, 0x11, 0xFF, 0x66, 0x55, 0x44, 0x00}},
         2, 1, {A, B}},
        {"Bitfields32RedInLowByte", {40, true, 1, 1, 32, 3, 0, {}, {0xFF, 0xFF00, 0xFF0000},
                                     {0x11, 0x22, 0x33, 0x00}},
         1, 1, {A}},
        {"Bitfields32TenBitChannels", {40, true, 2, 1, 32, 3, 0, {}, {0x3FF00000, 0x000FFC00, 0x3FF},
                                       {0x00, 0x00, 0xF0, 0x3F, 0x00, 0x00, 0x00, 0x20}},
         2, 1, {0xFF0000, 0x800000}},
        {"CoreHeader8BitThreeBytePalette", core8, 3, 1, {C, B, D}},
        {"CoreHeader8BitPackedDib", packed(core8), 3, 1, {C, B, D}},
        {"CoreHeader1Bit", {12, true, 2, 2, 1, 0, 0, {A, D}, {}, {0x80, 0, 0, 0, 0x40, 0, 0, 0}},
         2, 2, {D, A, A, D}},
        {"CoreHeader24Bit", core24, 1, 1, {A}},
        {"CoreHeader24BitPackedDib", packed(core24), 1, 1, {A}},
        {"TopDown24Bit", {40, true, 1, -2, 24, 0, 0, {}, {}, {0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0}},
         1, 2, {B, A}},
        {"TopDown8Bit", {40, true, 1, -3, 8, 0, 3, {A, B, C}, {}, {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
         1, 3, {C, B, A}},
        {"Rle8", rle8, 6, 4, rle8Picture},
        {"Rle8PackedDib", packed(rle8), 6, 4, rle8Picture},
        {"Rle4", rle4, 7, 3, rle4Picture},
        {"Rle8RunsPastTheRowEndAreCut", rle8PastRowEnd, 4, 2, {B, B, B, B, C, C, C, B}},
        {"Rle4RunsPastTheRowEndAreCut", rle4PastRowEnd, 3, 2, {B, C, B, C, D, B}},
        {"Rle4RunsKeepingOnePixelNameOnlyItsColour", rle4OnePixelRuns, 3, 1, {B, C, D}},
        {"Rle8EndOfLineBeforeEndOfBitmap", rle8LastEndOfLine, 2, 2, {B, B, C, C}},
        {"Rle8AsLargeAsItsStreamCanPaint", rle8AsLargeAsItsStream, 16, 16, std::vector<uint32_t>(256, Z)},
    };
}

// googletest accepts only letters, digits and underscores here, and no name twice within a suite.
std::string caseName(const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; }
// googletest finds this by the argument's type; without it a failing case would be printed as raw
// bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class DibDecode : public testing::TestWithParam<DecodeCase> {};

// Checks standard error as well as the picture: a successful decoding must not print anything. The
// size is checked apart from the pixels, since 2 x 3 and 3 x 2 pictures have equally many bytes.
TEST_P(DibDecode, GivesTheExactPictureSilently) {
    const DecodeCase& c = GetParam();
    std::optional<RgbImage> image;
    std::string err = decodeCapturing(buildBmp(c.spec), image);
    EXPECT_EQ(err, "");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_EQ(image->pixels, rgb(c.expected));
}

// Cuts the file at each length from 0 to one byte short. A fixture therefore must not end in bytes
// the decoder can do without: even the padding of the last row counts as needed, and an RLE stream
// must end with its end-of-bitmap code.
TEST_P(DibDecode, EveryShorterFileIsRefused) {
    Bytes file = buildBmp(GetParam().spec);
    for (size_t n = 0; n < file.size(); ++n) {
        std::optional<RgbImage> image;
        std::string err = decodeCapturing(Bytes(file.begin(), file.begin() + n), image);
        EXPECT_FALSE(image) << "length " << n;
        EXPECT_EQ(err, conversionError) << "length " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DibDecode, testing::ValuesIn(decodeCases()), caseName);

class DibUnknownHeader : public testing::TestWithParam<uint32_t> {};

// The header size stands at byte 14 behind a file header and at byte 0 without one, so both ways
// of reaching it are tried. The rest of the spec is that of bits8, which decodes.
TEST_P(DibUnknownHeader, IsRefusedWithAndWithoutFileHeader) {
    for (bool fileHeader : {true, false}) {
        BmpSpec s = bits8;
        s.headerSize = GetParam();
        s.fileHeader = fileHeader;
        std::optional<RgbImage> image;
        EXPECT_EQ(decodeCapturing(buildBmp(s), image), unknownFormat) << "file header " << fileHeader;
        EXPECT_FALSE(image);
    }
}

// The pictures that decode in these tests have headers of 12 or 40 bytes. Other sizes must give
// the message about the format, not the conversion error.
INSTANTIATE_TEST_SUITE_P(Sizes, DibUnknownHeader, testing::Values(108u, 124u, 64u, 52u, 16u, 0u));

// Holds finished bytes rather than a spec, so that a file too short for any header can be a case
// too.
struct BadCase {
    std::string name;
    Bytes file;
    const char* message;
};

// An RLE bitmap of the given size (palette Z, B, C, D) around a stream.
Bytes rleFile(const BmpSpec& base, int width, int height, Bytes stream, uint32_t colorsUsed) {
    BmpSpec s = base;
    s.width = width;
    s.height = height;
    s.colorsUsed = colorsUsed;
    // The table shrinks together with the colours-used field. With 2 colours, indexes 2 and 3,
    // valid in the base bitmap, become out of range.
    s.palette.resize(colorsUsed);
    s.pixels = std::move(stream);
    return buildBmp(s);
}

Bytes rle8File(int width, int height, Bytes stream, uint32_t colorsUsed = 4) {
    return rleFile(rle8, width, height, std::move(stream), colorsUsed);
}

Bytes rle4File(int width, int height, Bytes stream, uint32_t colorsUsed = 4) {
    return rleFile(rle4, width, height, std::move(stream), colorsUsed);
}

// Most cases change one thing in a bitmap that decodes, so the refusal comes from that change.
// Offset 60 in the 78-byte bits24 file leaves 18 bytes where two rows need 24. The height INT_MIN
// has no positive counterpart in 32 bits, so it cannot simply be negated as a top-down height.
std::vector<BadCase> badCases() {
    return {
        {"Empty", {}, conversionError},
        {"OnlyTheSignature", {'B', 'M'}, conversionError},
        {"ZeroWidth", buildBmp(with(bits24, [](BmpSpec& s) { s.width = 0; })), conversionError},
        {"NegativeWidth", buildBmp(with(bits24, [](BmpSpec& s) { s.width = -3; })), conversionError},
        {"ZeroHeight", buildBmp(with(bits24, [](BmpSpec& s) { s.height = 0; })), conversionError},
        {"MostNegativeHeight", buildBmp(with(bits24, [](BmpSpec& s) { s.height = INT_MIN; })), conversionError},
        {"HugeDimensions", buildBmp(with(bits24, [](BmpSpec& s) { s.width = s.height = 100000; })),
         conversionError},
        {"DimensionProductOverflows", buildBmp(with(bits24, [](BmpSpec& s) {
             // A row takes 4 * (2^31 - 1) bytes, and that times 2^31 - 1 rows goes beyond a signed
             // 64-bit number.
             s.width = s.height = INT_MAX;
             s.bitCount = 32;
         })),
         conversionError},
        {"PixelOffsetPastTheEnd", buildBmp(with(bits24, [](BmpSpec& s) { s.pixelOffset = 1000; })),
         conversionError},
        {"PixelOffsetLeavesTooFewRows", buildBmp(with(bits24, [](BmpSpec& s) { s.pixelOffset = 60; })),
         conversionError},
        {"PaletteIndexOutOfRange", buildBmp(with(bits8, [](BmpSpec& s) { s.pixels = {0, 4, 1, 0}; })),
         conversionError},
        {"Bits4IndexOutOfRange", buildBmp(with(bits8, [](BmpSpec& s) {
             s.bitCount = 4;
             s.colorsUsed = 3;
             s.palette = {A, B, C};
             // The nibbles are 0, 1, 3 and one of padding; the third pixel names index 3 in a
             // table of three colours.
             s.pixels = {0x01, 0x30, 0, 0};
         })),
         conversionError},
        {"PalettePastTheEnd", buildBmp(with(bits8, [](BmpSpec& s) { s.colorsUsed = 0xFFFFFFFF; })),
         conversionError},
        {"CorePaletteCutShort", buildBmp(with(core8, [](BmpSpec& s) { s.palette.resize(10); })),
         conversionError},
        {"BitfieldMasksMissing", buildBmp(with(bitfields16, [](BmpSpec& s) {
             // What is left is the bare 40-byte header, which ends exactly where the three masks
             // should start.
             s.fileHeader = false;
             s.masks.clear();
             s.pixels.clear();
         })),
         conversionError},
        {"JpegCompression", buildBmp(with(bits24, [](BmpSpec& s) { s.compression = 4; })), conversionError},
        {"PngCompression", buildBmp(with(bits24, [](BmpSpec& s) { s.compression = 5; })), conversionError},
        {"TwoBitsPerPixel", buildBmp(with(bits8, [](BmpSpec& s) { s.bitCount = 2; })), conversionError},
        {"ZeroBitsPerPixel", buildBmp(with(bits24, [](BmpSpec& s) { s.bitCount = 0; })), conversionError},
        {"SixtyFourBitsPerPixel", buildBmp(with(bits24, [](BmpSpec& s) { s.bitCount = 64; })), conversionError},
        {"BitfieldsWith24Bits", buildBmp(with(bitfields16, [](BmpSpec& s) { s.bitCount = 24; })),
         conversionError},
        {"CoreHeader16Bits", buildBmp(with(core24, [](BmpSpec& s) { s.bitCount = 16; })), conversionError},
        {"Rle8WithFourBits", buildBmp(with(rle8, [](BmpSpec& s) { s.bitCount = 4; })), conversionError},
        {"Rle4WithEightBits", buildBmp(with(rle4, [](BmpSpec& s) { s.bitCount = 8; })), conversionError},
        {"Rle8TopDown", buildBmp(with(rle8, [](BmpSpec& s) { s.height = -4; })), conversionError},
        {"Rle8AbsoluteRunPastTheRowEndAndTheData", rle8File(2, 1, {0x00, 0x06, 0x01, 0x02, 0x00, 0x01}),
         conversionError},
        {"Rle8DeltaPastTheRight", rle8File(4, 2, {0x00, 0x02, 0x05, 0x00, 0x00, 0x01}), conversionError},
        {"Rle8DeltaPastTheTop", rle8File(4, 2, {0x00, 0x02, 0x00, 0x09, 0x00, 0x01}), conversionError},
        {"Rle8EndOfLinePastTheTop", rle8File(4, 1, {0x00, 0x00, 0x00, 0x00, 0x00, 0x01}), conversionError},
        {"Rle8RunAboveTheTopRow", rle8File(4, 1, {0x00, 0x00, 0x01, 0x01, 0x00, 0x01}), conversionError},
        {"Rle8AbsoluteRunPastTheData", rle8File(8, 1, {0x00, 0x06, 0x01, 0x02}), conversionError},
        {"Rle8DeltaCutShort", rle8File(4, 2, {0x00, 0x02, 0x01}), conversionError},
        {"Rle8WithoutEndOfBitmap", rle8File(4, 2, {0x02, 0x01, 0x00, 0x00}), conversionError},
        {"Rle8IndexOutOfRange", rle8File(4, 1, {0x02, 0x05, 0x00, 0x01}, 2), conversionError},
        {"Rle8AbsoluteIndexOutOfRange", rle8File(4, 1, {0x00, 0x03, 0x00, 0x01, 0x02, 0x00, 0x00, 0x01}, 2),
         conversionError},
        {"Rle8FarLargerThanItsStream", rle8File(8192, 8192, {0x00, 0x01}), conversionError},
        {"Rle8OnePixelMoreThanItsStreamCanPaint", rle8File(257, 1, {0x00, 0x01}), conversionError},
        {"Rle8LargestDimensions", rle8File(INT_MAX, INT_MAX, {0x00, 0x01}), conversionError},
        {"Rle4IndexOutOfRange", rle4File(4, 1, {0x02, 0x13, 0x00, 0x01}, 2), conversionError},
        {"Rle4AbsolutePadByteMissing", rle4File(8, 1, {0x00, 0x05, 0x12, 0x31, 0x20}), conversionError},
        {"Rle4RunAboveTheTopRow", rle4File(3, 1, {0x00, 0x00, 0x02, 0x11, 0x00, 0x01}), conversionError},
    };
}

std::string badCaseName(const testing::TestParamInfo<BadCase>& info) { return info.param.name; }
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class DibBadInput : public testing::TestWithParam<BadCase> {};

// An exact match of the text also proves that the refusal is reported once and not again by an
// outer step.
TEST_P(DibBadInput, GivesNoImageAndOneMessage) {
    std::optional<RgbImage> image;
    std::string err = decodeCapturing(GetParam().file, image);
    EXPECT_FALSE(image);
    EXPECT_EQ(err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Files, DibBadInput, testing::ValuesIn(badCases()), badCaseName);

// Uncompressed rows of each depth at widths 1 to 9 (every partial byte of 1-
// and 4-bit rows, every row padding), in both row orders, a few rows and
// enough rows to pass through the decoder's 16 KiB row buffer more than once
// (at width 1, one row more than it holds).
const int rowWidths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// At 3 bytes for the one pixel of a row, 16384 bytes hold 5461 rows, so 5462 needs a second
// filling.
const int rowHeights[] = {1, 5, 5462};

// A linear congruential generator wrapping at 32 bits: the same seed gives the same bytes in every
// run, so a failure can be repeated. The top byte is taken because the low bits of such a sequence
// repeat after short periods.
Bytes noise(size_t n, uint32_t seed) {
    Bytes out(n);
    for (uint8_t& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = uint8_t(seed >> 24);
    }
    return out;
}

// Rounds the row up to whole 32-bit words: 9 pixels of 4 bits are 36 bits, so two words or 8
// bytes.
size_t rowStride(int width, int bits) { return (size_t(width) * size_t(bits) + 31) / 32 * 4; }

BmpSpec noisyRows(uint16_t bits, int width, int height, bool topDown) {
    BmpSpec s;
    s.bitCount = bits;
    s.width = width;
    s.height = topDown ? -height : height;
    // The seed depends on depth and width but not on the row order, so both orders store the same
    // bytes. The row padding is noise too, and it would show if it were taken for pixels.
    s.pixels = noise(rowStride(width, bits) * size_t(height), uint32_t(bits * 1000 + width));
    if (bits <= 8) {
        // Three bytes for each of the 2^bits colours, 768 at 8 bits. With a full table any index
        // the noise produces is valid.
        Bytes colours = noise(size_t(3) << bits, uint32_t(bits));
        for (size_t i = 0; i < colours.size(); i += 3)
            s.palette.push_back(uint32_t(colours[i]) << 16 | uint32_t(colours[i + 1]) << 8 | colours[i + 2]);
    }
    return s;
}

// The picture read pixel by pixel from the file's bytes, bottom row first.
Bytes plainReading(const BmpSpec& s) {
    int height = s.height < 0 ? -s.height : s.height;
    size_t stride = rowStride(s.width, s.bitCount);
    Bytes out;
    for (int y = 0; y < height; ++y) {
        // The result starts with the bottom row. In a top-down file that row is stored last, so
        // row y is taken from stored row height - 1 - y.
        const uint8_t* row = s.pixels.data() + size_t(s.height < 0 ? height - 1 - y : y) * stride;
        for (int x = 0; x < s.width; ++x) {
            if (s.bitCount <= 8) {
                int bit = x * s.bitCount;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 starts at bit 4
                // and is shifted by 8 - 4 - 4 = 0, the low nibble; at 1 bit, x = 9 is in byte 1,
                // shifted by 6.
                unsigned index = (row[bit / 8] >> (8 - s.bitCount - bit % 8)) & ((1u << s.bitCount) - 1);
                Bytes c = rgb({s.palette[index]});
                out.insert(out.end(), c.begin(), c.end());
            } else {
                const uint8_t* p = row + size_t(x) * (s.bitCount / 8);
                // Turns the stored B, G, R into R, G, B. At 32 bits the step is four bytes and the
                // fourth is ignored.
                out.insert(out.end(), {p[2], p[1], p[0]});
            }
        }
    }
    return out;
}

class DibRows : public testing::TestWithParam<uint16_t> {};

TEST_P(DibRows, MatchAPlainReadingOfTheFile) {
    for (int width : rowWidths) {
        for (int height : rowHeights) {
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(testing::Message() << width << " x " << height << (topDown ? " top-down" : ""));
                BmpSpec s = noisyRows(GetParam(), width, height, topDown);
                std::optional<RgbImage> image;
                EXPECT_EQ(decodeCapturing(buildBmp(s), image), "");
                ASSERT_TRUE(image);
                EXPECT_TRUE(image->pixels == plainReading(s));
            }
        }
    }
}

// 16 is left out because plainReading takes whole bytes as channels; the default-mask test below
// covers that depth.
INSTANTIATE_TEST_SUITE_P(Depths, DibRows, testing::Values(1, 4, 8, 24, 32));

// The default masks of 16 and 32 bits decode as the same masks given in the
// file as bit fields.
class DibDefaultMasks : public testing::TestWithParam<uint16_t> {};

TEST_P(DibDefaultMasks, DecodeAsTheSameMasksGiven) {
    uint16_t bits = GetParam();
    std::vector<uint32_t> masks = bits == 16 ? std::vector<uint32_t>{0x7C00, 0x03E0, 0x001F}
                                             : std::vector<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF};
    for (int width : rowWidths) {
        for (int height : rowHeights) {
            for (bool topDown : {false, true}) {
                SCOPED_TRACE(testing::Message() << width << " x " << height << (topDown ? " top-down" : ""));
                BmpSpec byDefault = noisyRows(bits, width, height, topDown);
                // Both files carry the same pixel bytes; the second one differs in its compression
                // value and in the 12 bytes of masks that push the pixels further back.
                BmpSpec given = byDefault;
                given.compression = 3;
                given.masks = masks;
                std::optional<RgbImage> ours, theirs;
                EXPECT_EQ(decodeCapturing(buildBmp(byDefault), ours), "");
                EXPECT_EQ(decodeCapturing(buildBmp(given), theirs), "");
                ASSERT_TRUE(ours && theirs);
                EXPECT_TRUE(ours->pixels == theirs->pixels);
            }
        }
    }
}

// Bit fields go with these two depths; at 24 bits they are refused, as a bad case checks.
INSTANTIATE_TEST_SUITE_P(Depths, DibDefaultMasks, testing::Values(16, 32));

// The bits that pad a 1- or 4-bit row are no pixels: they may hold indexes
// past the colour table, while a pixel that names one is refused.
TEST(DibPadding, BitsPastTheRowEndNameNoColour) {
    for (uint16_t bits : {1, 4}) {
        for (int width : rowWidths) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
            BmpSpec s;
            s.bitCount = bits;
            s.width = width;
            s.colorsUsed = 1;
            s.palette = {A};
            s.pixels = Bytes(rowStride(width, bits), 0xFF);
            // Clears the bits that belong to pixels, which leaves index 0 for them and ones in the
            // padding. Three 4-bit pixels give the bytes 00 0F FF FF.
            for (int bit = 0; bit < width * bits; ++bit) s.pixels[size_t(bit / 8)] &= uint8_t(~(0x80 >> bit % 8));
            std::optional<RgbImage> image;
            EXPECT_EQ(decodeCapturing(buildBmp(s), image), "");
            ASSERT_TRUE(image);
            EXPECT_EQ(image->pixels, rgb(std::vector<uint32_t>(size_t(width), A)));
            // Sets the top bit of the last pixel. In the example of three 4-bit pixels this is bit
            // 8, so the pixel becomes index 8, although the table has a single colour.
            s.pixels[size_t((width - 1) * bits / 8)] |= uint8_t(0x80 >> ((width - 1) * bits % 8));
            EXPECT_EQ(decodeCapturing(buildBmp(s), image), conversionError);
            // The variable held the picture of the first decoding, so this also shows that the
            // refusal returned an empty result.
            EXPECT_FALSE(image);
        }
    }
}

// An RLE picture is bounded by its stream, not by a fixed size: one larger
// than 2048 by 2048 whose runs paint every pixel loads.
TEST(DibRle, LargePictureItsStreamPaintsLoads) {
    const int side = 2049;
    Bytes stream;
    for (int row = 0; row < side; ++row) {
        // A run counts at most 255 pixels, so a row of 2049 takes eight full runs and one of 9.
        // With the end of line that is 20 bytes per row, and the whole stream of 40982 bytes may
        // claim more than the 2049 * 2049 pixels at 128 per byte.
        for (int left = side; left > 0; left -= 255)
            stream.insert(stream.end(), {uint8_t(left < 255 ? left : 255), 1});
        stream.insert(stream.end(), {0x00, 0x00});
    }
    stream.insert(stream.end(), {0x00, 0x01});
    std::optional<RgbImage> image;
    EXPECT_EQ(decodeCapturing(rle8File(side, side, stream), image), "");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, rgb(std::vector<uint32_t>(size_t(side) * side, B)));
}

TEST(DibMemory, NullBufferIsRefused) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(decodeDibMemory(nullptr, 0));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), conversionError);
}

// Files written into a scratch folder of each test's own.
class DibFiles : public testing::Test {
protected:
    void SetUp() override {
        std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        // The folder carries the test's name, so tests of this class running at the same time in
        // separate processes do not delete each other's files.
        dir = std::filesystem::path(testing::TempDir()) / ("vilarota_dib_" + test);
        // A run that was killed leaves its files behind (a FIFO among them).
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // Runs after a failed assertion too, so the folder goes away in that case as well.
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Returns the path even when the file could not be opened. Empty content still creates the
    // file, which the test of an empty bitmap needs.
    std::string write(const std::string& name, const Bytes& bytes) {
        std::string path = (dir / name).string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        return path;
    }

    std::filesystem::path dir;
};

// A missing texture is no error for loadImage, so it returns nothing and prints nothing;
// decodeDib, in contrast, names the file it could not open.
TEST_F(DibFiles, LoadImageOfMissingFileIsSilent) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadImage((dir.string() + "\\nao_existe.bmp").c_str()));
    EXPECT_FALSE(loadImage("ArquivosJogo\\nao_existe.bmp"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DibFiles, LoadImageMapsBackslashes) {
    write("pic.bmp", buildBmp(bits24));
    testing::internal::CaptureStderr();
    // On this platform a backslash is an ordinary character in a file name, so the file is found
    // only if the loader turns it into a slash.
    std::optional<RgbImage> image = loadImage((dir.string() + "\\pic.bmp").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels, rgb({A, B, C, C, A, B}));
}

TEST_F(DibFiles, LoadImageReportsAFileItCannotDecode) {
    // The file opens and has the right signature but ends within its file header, so the message
    // is about the conversion and not about opening.
    std::string path = write("bad.bmp", {'B', 'M', 1, 2, 3});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loadImage(path.c_str()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), conversionError);
}

TEST_F(DibFiles, DecodeDibNamesAFileItCannotRead) {
    std::string missing = (dir / "missing.bmp").string();
    std::string empty = write("empty.bmp", {});
    // A missing file, an empty one and a directory must all give the same message with the path as
    // it was passed.
    for (const std::string& path : {missing, empty, dir.string()}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(decodeDib(path.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to open DIB file " + path + ".\n");
    }
}

// Files other programs may leave where a texture belongs. A pipe must not
// keep the game waiting for a writer, a device must not be read forever,
// and a file above the cap is refused before its bytes are read (the huge
// one here is sparse, so it costs no disk). The alarm ends a run that waits.
TEST_F(DibFiles, PipesDevicesAndHugeFilesAreRefusedWithoutWaiting) {
    const std::string pipe = (dir / "pipe.bmp").string();
    const std::string zero = (dir / "zero.bmp").string();
    const std::string huge = write("huge.bmp", buildBmp(bits24));
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    // One byte over the cap. The file still begins with a bitmap that decodes, so nothing but its
    // size can cause the refusal.
    ASSERT_EQ(truncate(huge.c_str(), off_t(dibMaxFileSize) + 1), 0);
    struct Case {
        std::string path, message;
    };
    const Case cases[] = {{pipe, "Failed to open DIB file " + pipe + ".\n"},
                          {zero, "Failed to open DIB file " + zero + ".\n"},
                          {huge, "DIB file " + huge + " is larger than 512 MB.\n"}};
    // The default action of the alarm signal ends the whole process, so a blocked open or an
    // endless read becomes a failure instead of a hang.
    alarm(60);
    for (const Case& c : cases) {
        // Both entry points must report these files: loadImage keeps silent about a file that is
        // missing, not about one that is there and unusable.
        for (bool gameLoader : {false, true}) {
            testing::internal::CaptureStderr();
            EXPECT_FALSE(gameLoader ? loadImage(c.path.c_str()) : decodeDib(c.path.c_str())) << c.path;
            EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << "game loader " << gameLoader;
        }
    }
    // Without this the alarm would go off during a later test in the same process. The loop above
    // uses only checks that do not leave the function, so this line is reached.
    alarm(0);
}

// The fuzzer starts from these; each must reach the end of a successful
// decoding, or the fuzzer would begin from a refusal.
TEST(DibFuzzSeeds, EverySeedDecodes) {
    std::filesystem::path seeds = std::filesystem::path(VILAROTA_SOURCE_DIR) / "fuzz/seeds/dib";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        testing::internal::CaptureStderr();
        std::optional<RgbImage> image = decodeDib(entry.path().string().c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << entry.path();
        EXPECT_TRUE(image) << entry.path();
        ++count;
    }
    // An empty folder would pass the loop without checking anything.
    EXPECT_GT(count, 0);
}

// The game's own textures, once the asset generator has written them.
class DibGameTexture : public testing::TestWithParam<const char*> {};

TEST_P(DibGameTexture, DecodesToAPowerOfTwoSize) {
    std::string path = std::string(VILAROTA_SOURCE_DIR) + "/ArquivosJogo/" + GetParam();
    // The textures are generated, so a tree without them skips the test instead of failing it.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " not generated";
    std::optional<RgbImage> image = decodeDib(path.c_str());
    ASSERT_TRUE(image);
    for (int side : {image->width, image->height}) {
        // side & (side - 1) clears the lowest set bit, so it is zero only for a power of two or
        // for zero: 256 & 255 is 0, 300 & 299 is 296. The lower bound rules zero out.
        EXPECT_TRUE(side >= 64 && side <= 1024 && (side & (side - 1)) == 0) << side;
    }
    // Three bytes per pixel with no row padding, so a 64 x 64 texture has 12288 bytes.
    EXPECT_EQ(image->pixels.size(), size_t(image->width) * image->height * 3);
}

INSTANTIATE_TEST_SUITE_P(Assets, DibGameTexture,
                         testing::Values("res0.bmp", "res1.bmp", "res2.bmp", "res3.bmp", "te0.bmp", "co0.bmp",
                                         "co1.bmp", "co2.bmp", "ind0.bmp", "ceu.bmp", "grama.bmp",
                                         "estrada.bmp", "lua.bmp", "noite.bmp", "Monumo.bmp"));

}  // namespace
