#include "platform/dib.h"

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/file_path.h"
#include "platform/regular_file.h"

namespace {

enum class DibError { none, unknownFormat, outOfMemory, conversion };

constexpr uint32_t biRgb = 0;
constexpr uint32_t biRle8 = 1;
constexpr uint32_t biRle4 = 2;
constexpr uint32_t biBitfields = 3;
constexpr size_t fileHeaderSize = 14;
constexpr uint32_t coreHeaderSize = 12;
constexpr uint32_t infoHeaderSize = 40;

uint32_t le16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

uint32_t le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr bool bigEndian = true;
#else
constexpr bool bigEndian = false;
#endif

// Pixels are stored four bytes at a time (red, green, blue and one spare):
// the spare byte lands where the next pixel goes, or in room kept for it.
void putPixel(unsigned char* out, uint32_t r, uint32_t g, uint32_t b) {
    uint32_t w = bigEndian ? (r & 0xFF) << 24 | (g & 0xFF) << 16 | (b & 0xFF) << 8
                           : (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
    std::memcpy(out, &w, 4);
}

// A pixel whose first three bytes are blue, green and red, read as a
// little-endian word: on a little-endian machine one byte swap and a shift
// put red, green and blue in memory order.
void putBgr(unsigned char* out, uint32_t bgr) {
    if (bigEndian) {
        putPixel(out, bgr >> 16, bgr >> 8, bgr);
    } else {
        uint32_t w = __builtin_bswap32(bgr) >> 8;
        std::memcpy(out, &w, 4);
    }
}

// A colour table entry: red, green, blue, then 1 when no pixel may name it
// (it lies past the table the file gives) and 0 when one may.
using Colour = unsigned char[4];

// Stores the entry as a pixel and gives it back as a word, so that a row
// can OR its entries together and look at the flags once.
uint32_t putColour(unsigned char* out, const Colour& c) {
    uint32_t w;
    std::memcpy(&w, c, 4);
    std::memcpy(out, &w, 4);
    return w;
}

bool allNamed(uint32_t seen) {
    unsigned char bytes[4];
    std::memcpy(bytes, &seen, 4);
    return bytes[3] == 0;
}

// One colour channel of a 16- or 32-bit pixel: where its bits are and how
// they scale to 0..255 (full scale of the field maps to 255, rounded).
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    unsigned char table[256] = {};  // used when the field has at most 8 bits
};

Channel makeChannel(uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (mask == 0) return c;
    while (!((mask >> c.shift) & 1)) ++c.shift;
    c.max = mask >> c.shift;
    if (c.max <= 255) {
        for (uint32_t v = 0; v <= c.max; ++v) c.table[v] = (unsigned char)((v * 255 + c.max / 2) / c.max);
    }
    return c;
}

unsigned char scale(const Channel& c, uint32_t pixel) {
    if (c.max == 0) return 0;
    uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.max <= 255) return c.table[v];
    return (unsigned char)(((uint64_t)v * 255 + c.max / 2) / c.max);
}

// Everything the headers say about the pixels.
struct DibLayout {
    bool fileHeader = false;
    uint32_t headerSize = 0;
    int width = 0;
    int height = 0;  // number of rows, always positive
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = biRgb;
    uint32_t colorsUsed = 0;
    uint32_t masks[3] = {};  // red, green, blue
    Colour palette[256] = {};
    size_t pixelOffset = 0;
};

// Size, dimensions, depth and compression from the core or info header.
DibError readHeader(const unsigned char* data, size_t size, DibLayout& dib) {
    size_t start = dib.fileHeader ? fileHeaderSize : 0;
    if (size < start + 4) return DibError::conversion;
    const unsigned char* h = data + start;
    dib.headerSize = le32(h);
    if (dib.headerSize != coreHeaderSize && dib.headerSize != infoHeaderSize) return DibError::unknownFormat;
    if (size - start < dib.headerSize) return DibError::conversion;
    int64_t width, height;
    if (dib.headerSize == coreHeaderSize) {
        width = le16(h + 4);
        height = le16(h + 6);
        dib.bitCount = (int)le16(h + 10);
    } else {
        width = (int32_t)le32(h + 4);
        height = (int32_t)le32(h + 8);
        dib.bitCount = (int)le16(h + 14);
        dib.compression = le32(h + 16);
        dib.colorsUsed = le32(h + 32);
    }
    if (width <= 0 || height == 0) return DibError::conversion;
    dib.topDown = height < 0;
    if (dib.topDown) height = -height;
    if (height > INT_MAX) return DibError::conversion;
    dib.width = (int)width;
    dib.height = (int)height;
    return DibError::none;
}

bool depthFitsEncoding(const DibLayout& dib) {
    int bits = dib.bitCount;
    if (dib.headerSize == coreHeaderSize) return bits == 1 || bits == 4 || bits == 8 || bits == 24;
    switch (dib.compression) {
    case biRgb: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case biRle8: return bits == 8 && !dib.topDown;
    case biRle4: return bits == 4 && !dib.topDown;
    case biBitfields: return bits == 16 || bits == 32;
    default: return false;
    }
}

// Bit-field masks (after the info header) or the defaults for the depth;
// returns the offset just past them.
bool readMasks(const unsigned char* data, size_t size, DibLayout& dib, size_t& at) {
    at = (dib.fileHeader ? fileHeaderSize : 0) + dib.headerSize;
    if (dib.compression == biBitfields) {
        if (size - at < 12) return false;
        for (int i = 0; i < 3; ++i) dib.masks[i] = le32(data + at + 4 * i);
        at += 12;
    } else if (dib.bitCount == 16) {
        dib.masks[0] = 0x7C00;
        dib.masks[1] = 0x03E0;
        dib.masks[2] = 0x001F;
    } else {
        dib.masks[0] = 0xFF0000;
        dib.masks[1] = 0x00FF00;
        dib.masks[2] = 0x0000FF;
    }
    return true;
}

// The colour table at `at`; for 16 bits and more only its size matters (it
// is an optional hint that the pixels do not use). Leaves `at` past it.
bool readPalette(const unsigned char* data, size_t size, DibLayout& dib, size_t& at) {
    uint64_t entrySize = dib.headerSize == coreHeaderSize ? 3 : 4;
    uint64_t count = dib.colorsUsed;
    if (dib.bitCount <= 8 && count == 0) count = uint64_t(1) << dib.bitCount;
    if (count * entrySize > size - at) return false;
    if (dib.bitCount <= 8) {
        uint64_t usable = count < (uint64_t(1) << dib.bitCount) ? count : (uint64_t(1) << dib.bitCount);
        for (uint64_t i = 0; i < 256; ++i) {
            Colour& c = dib.palette[i];
            c[3] = i >= usable;
            if (c[3]) continue;
            const unsigned char* e = data + at + i * entrySize;
            c[0] = e[2];
            c[1] = e[1];
            c[2] = e[0];
        }
    }
    at += (size_t)(count * entrySize);
    return true;
}

DibError readLayout(const unsigned char* data, size_t size, DibLayout& dib) {
    dib.fileHeader = size >= 2 && data[0] == 'B' && data[1] == 'M';
    DibError e = readHeader(data, size, dib);
    if (e != DibError::none) return e;
    if (!depthFitsEncoding(dib)) return DibError::conversion;
    size_t at = 0;
    if (!readMasks(data, size, dib, at) || !readPalette(data, size, dib, at)) return DibError::conversion;
    dib.pixelOffset = dib.fileHeader ? le32(data + 10) : at;
    if (dib.pixelOffset > size) return DibError::conversion;
    return DibError::none;
}

// Allocation failures become a result, not an exception. The pixels are
// reserved, not sized: rows are appended as they are decoded.
bool allocate(RgbImage& image, const DibLayout& dib) {
    try {
        image.width = dib.width;
        image.height = dib.height;
        image.pixels.reserve((size_t)dib.width * (size_t)dib.height * 3);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Decoded rows wait in a buffer small enough to stay in cache and are
// appended to the image a few at a time, so that no byte of the image is
// written twice. The buffer keeps room for a pixel's spare byte past its
// last row.
struct RowBuffer {
    std::vector<unsigned char> bytes;
    size_t rowBytes = 0;
    size_t rows = 0;    // rows it holds
    size_t filled = 0;  // rows decoded into it and not yet appended
};

constexpr size_t rowBufferBytes = 16384;

bool makeRowBuffer(RowBuffer& buffer, const DibLayout& dib) {
    buffer.rowBytes = (size_t)dib.width * 3;
    buffer.rows = rowBufferBytes / buffer.rowBytes;
    if (buffer.rows == 0) buffer.rows = 1;
    if (buffer.rows > (size_t)dib.height) buffer.rows = (size_t)dib.height;
    try {
        buffer.bytes.resize(buffer.rows * buffer.rowBytes + 4);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

unsigned char* nextRow(RowBuffer& buffer) { return buffer.bytes.data() + buffer.filled * buffer.rowBytes; }

void appendRows(RowBuffer& buffer, RgbImage& image) {
    const unsigned char* rows = buffer.bytes.data();
    image.pixels.insert(image.pixels.end(), rows, rows + buffer.filled * buffer.rowBytes);
    buffer.filled = 0;
}

void rowDone(RowBuffer& buffer, RgbImage& image) {
    if (++buffer.filled == buffer.rows) appendRows(buffer, image);
}

// Indexed rows: every pixel's index must name an entry of the colour table.
bool convertBits8Row(const unsigned char* src, const DibLayout& dib, unsigned char* out) {
    uint32_t seen = 0;
    for (int x = 0; x < dib.width; ++x, out += 3) seen |= putColour(out, dib.palette[src[x]]);
    return allNamed(seen);
}

bool convertBits4Row(const unsigned char* src, const DibLayout& dib, unsigned char* out) {
    uint32_t seen = 0;
    int pairs = dib.width / 2;
    for (int i = 0; i < pairs; ++i, out += 6) {
        seen |= putColour(out, dib.palette[src[i] >> 4]);
        seen |= putColour(out + 3, dib.palette[src[i] & 0x0F]);
    }
    if (dib.width & 1) seen |= putColour(out, dib.palette[src[pairs] >> 4]);
    return allNamed(seen);
}

bool convertBits1Row(const unsigned char* src, const DibLayout& dib, unsigned char* out) {
    uint32_t seen = 0;
    int bytes = dib.width / 8;
    for (int i = 0; i < bytes; ++i, out += 24) {
        for (int bit = 0; bit < 8; ++bit) seen |= putColour(out + 3 * bit, dib.palette[(src[i] >> (7 - bit)) & 1]);
    }
    for (int bit = 0; bit < (dib.width & 7); ++bit) {
        seen |= putColour(out + 3 * bit, dib.palette[(src[bytes] >> (7 - bit)) & 1]);
    }
    return allNamed(seen);
}

// 24 bits: blue, green, red. All but the last pixel are read four bytes at a
// time; the last one may end the file.
void convertBgrRow(const unsigned char* src, int width, unsigned char* out) {
    for (int x = 1; x < width; ++x, src += 3, out += 3) {
        putBgr(out, le32(src));
    }
    putPixel(out, src[2], src[1], src[0]);
}

// 32 bits with the default masks: blue, green, red and an unused byte.
void convertBgrxRow(const unsigned char* src, int width, unsigned char* out) {
    for (int x = 0; x < width; ++x, src += 4, out += 3) {
        putBgr(out, le32(src));
    }
}

// 16 bits with the default masks: five bits each of red, green and blue,
// scaled by the table of a five-bit channel.
void convert555Row(const unsigned char* src, int width, const Channel& five, unsigned char* out) {
    for (int x = 0; x < width; ++x, src += 2, out += 3) {
        uint32_t v = le16(src);
        putPixel(out, five.table[(v >> 10) & 0x1F], five.table[(v >> 5) & 0x1F], five.table[v & 0x1F]);
    }
}

uint32_t readPixel(const unsigned char* src, int bytes) { return bytes == 2 ? le16(src) : le32(src); }

// Bit fields of at most 8 bits each: one table look-up per channel (a
// channel without bits reads entry 0 of an all-zero table).
template <int bytes>
void convertNarrowFieldsRow(const unsigned char* src, int width, const Channel* c, unsigned char* out) {
    for (int x = 0; x < width; ++x, src += bytes, out += 3) {
        uint32_t v = readPixel(src, bytes);
        putPixel(out, c[0].table[(v & c[0].mask) >> c[0].shift], c[1].table[(v & c[1].mask) >> c[1].shift],
                 c[2].table[(v & c[2].mask) >> c[2].shift]);
    }
}

void convertWideFieldsRow(const unsigned char* src, int width, int bytes, const Channel* c, unsigned char* out) {
    for (int x = 0; x < width; ++x, src += bytes, out += 3) {
        uint32_t v = readPixel(src, bytes);
        putPixel(out, scale(c[0], v), scale(c[1], v), scale(c[2], v));
    }
}

// How the rows of an uncompressed image become pixels, chosen once.
enum class RowKind { bits1, bits4, bits8, bgr, bgrx, rgb555, narrow16, narrow32, wide };

RowKind rowKind(const DibLayout& dib, const Channel* channels) {
    switch (dib.bitCount) {
    case 1: return RowKind::bits1;
    case 4: return RowKind::bits4;
    case 8: return RowKind::bits8;
    case 24: return RowKind::bgr;
    default: break;
    }
    if (dib.compression == biRgb) return dib.bitCount == 16 ? RowKind::rgb555 : RowKind::bgrx;
    for (int i = 0; i < 3; ++i) {
        if (channels[i].max > 255) return RowKind::wide;
    }
    return dib.bitCount == 16 ? RowKind::narrow16 : RowKind::narrow32;
}

bool convertRow(RowKind kind, const unsigned char* src, const DibLayout& dib, const Channel* channels,
                unsigned char* out) {
    switch (kind) {
    case RowKind::bits1: return convertBits1Row(src, dib, out);
    case RowKind::bits4: return convertBits4Row(src, dib, out);
    case RowKind::bits8: return convertBits8Row(src, dib, out);
    case RowKind::bgr: convertBgrRow(src, dib.width, out); break;
    case RowKind::bgrx: convertBgrxRow(src, dib.width, out); break;
    case RowKind::rgb555: convert555Row(src, dib.width, channels[0], out); break;
    case RowKind::narrow16: convertNarrowFieldsRow<2>(src, dib.width, channels, out); break;
    case RowKind::narrow32: convertNarrowFieldsRow<4>(src, dib.width, channels, out); break;
    case RowKind::wide: convertWideFieldsRow(src, dib.width, dib.bitCount / 8, channels, out); break;
    }
    return true;
}

// Uncompressed rows, each padded to 4 bytes. All of them must be in the
// buffer before the image is allocated. The image's rows are appended
// bottom first, whichever way the file stores them.
DibError decodeRows(const unsigned char* data, size_t size, const DibLayout& dib, RgbImage& image) {
    uint64_t stride = ((uint64_t)dib.width * (uint64_t)dib.bitCount + 31) / 32 * 4;
    uint64_t available = size - dib.pixelOffset;
    if ((uint64_t)dib.height > available / stride) return DibError::conversion;
    RowBuffer buffer;
    if (!allocate(image, dib) || !makeRowBuffer(buffer, dib)) return DibError::outOfMemory;
    Channel channels[3];
    if (dib.bitCount == 16 || dib.bitCount == 32) {
        for (int i = 0; i < 3; ++i) channels[i] = makeChannel(dib.masks[i]);
    }
    RowKind kind = rowKind(dib, channels);
    for (int row = 0; row < dib.height; ++row) {
        int fileRow = dib.topDown ? dib.height - 1 - row : row;
        const unsigned char* src = data + dib.pixelOffset + (size_t)fileRow * stride;
        if (!convertRow(kind, src, dib, channels, nextRow(buffer))) return DibError::conversion;
        rowDone(buffer, image);
    }
    if (buffer.filled > 0) appendRows(buffer, image);
    return DibError::none;
}

// Where an RLE stream writes: a cursor that may sit on the right edge or one
// row past the top, but pixels only land inside the image.
struct RleCursor {
    int64_t x = 0;
    int64_t y = 0;
};

unsigned char* rlePixel(RgbImage& image, const DibLayout& dib, const RleCursor& at) {
    return image.pixels.data() + ((size_t)at.y * (size_t)dib.width + (size_t)at.x) * 3;
}

// The last pixel of a run takes three bytes only: the pixel after it keeps
// what it has.
void putLastColour(unsigned char* out, const Colour& c) { std::memcpy(out, c, 3); }

// An encoded run of `kept` pixels alternating two colours, starting with the
// first (RLE8 passes one colour twice). Only colours of kept pixels must
// exist in the colour table.
bool paintRun(unsigned char* out, unsigned kept, const Colour& first, const Colour& second) {
    if (kept == 0) return true;
    if (first[3] || (kept > 1 && second[3])) return false;
    for (unsigned i = 0; i + 1 < kept; ++i, out += 3) putColour(out, (i & 1) ? second : first);
    putLastColour(out, ((kept - 1) & 1) ? second : first);
    return true;
}

unsigned absoluteIndex(const unsigned char* p, unsigned i, bool rle4) {
    return rle4 ? (p[i / 2] >> ((i & 1) ? 0 : 4)) & 0x0F : p[i];
}

// An absolute run: the first `kept` indexes at `p`, bytes or nibbles.
bool paintAbsolute(unsigned char* out, unsigned kept, const unsigned char* p, bool rle4, const DibLayout& dib) {
    if (kept == 0) return true;
    uint32_t seen = 0;
    for (unsigned i = 0; i + 1 < kept; ++i, out += 3) seen |= putColour(out, dib.palette[absoluteIndex(p, i, rle4)]);
    const Colour& last = dib.palette[absoluteIndex(p, kept - 1, rle4)];
    putLastColour(out, last);
    return allNamed(seen) && !last[3];
}

// The pixels of a run that lie inside its row: writers that pad each row to
// a word (ImageMagick's RLE8) encode the padding as pixels past the row end,
// which are dropped. A run above the top row is refused. The cursor never
// passes the row end, so the room left is never negative.
bool runStart(const DibLayout& dib, const RleCursor& at, unsigned count, unsigned* kept) {
    if (at.y >= dib.height) return false;
    int64_t room = dib.width - at.x;
    *kept = count < room ? count : (unsigned)room;
    return true;
}

// The most pixels one byte of an RLE stream can paint: an encoded run paints
// 255 pixels with two bytes.
constexpr uint64_t rlePixelsPerByte = 128;

// An RLE image may hold no more pixels than its stream could paint, so that a
// small file can never claim a large image made of pixels it never names.
bool rleSizeFits(const DibLayout& dib, size_t size) {
    uint64_t pixels = (uint64_t)dib.width * (uint64_t)dib.height;
    uint64_t stream = size - dib.pixelOffset;
    return (pixels + rlePixelsPerByte - 1) / rlePixelsPerByte <= stream;
}

// The whole image in colour 0, appended from a buffer of rows in that colour.
bool fillWithColourZero(RgbImage& image, const DibLayout& dib) {
    RowBuffer buffer;
    if (!makeRowBuffer(buffer, dib)) return false;
    unsigned char* rows = buffer.bytes.data();
    for (size_t i = 0; i < buffer.rows * (size_t)dib.width; ++i) putColour(rows + 3 * i, dib.palette[0]);
    for (size_t left = (size_t)dib.height; left > 0; left -= buffer.filled) {
        buffer.filled = left < buffer.rows ? left : buffer.rows;
        image.pixels.insert(image.pixels.end(), rows, rows + buffer.filled * buffer.rowBytes);
    }
    return true;
}

// RLE8 and RLE4: (count, value) runs, and escapes 0/0 end of line, 0/1 end of
// bitmap, 0/2 dx dy delta, 0/n absolute run of n indexes padded to a word.
DibError decodeRle(const unsigned char* data, size_t size, const DibLayout& dib, RgbImage& image) {
    if (!rleSizeFits(dib, size)) return DibError::conversion;
    if (!allocate(image, dib) || !fillWithColourZero(image, dib)) return DibError::outOfMemory;
    bool rle4 = dib.compression == biRle4;
    const unsigned char* p = data + dib.pixelOffset;
    const unsigned char* end = data + size;
    RleCursor at;
    unsigned kept = 0;
    while (end - p >= 2) {
        unsigned count = p[0];
        unsigned value = p[1];
        p += 2;
        if (count > 0) {
            if (!runStart(dib, at, count, &kept)) return DibError::conversion;
            const Colour& first = dib.palette[rle4 ? value >> 4 : value];
            const Colour& second = dib.palette[rle4 ? value & 0x0F : value];
            if (!paintRun(rlePixel(image, dib, at), kept, first, second)) return DibError::conversion;
            at.x += kept;
        } else if (value == 0) {
            at.x = 0;
            if (++at.y > dib.height) return DibError::conversion;
        } else if (value == 1) {
            return DibError::none;
        } else if (value == 2) {
            if (end - p < 2) return DibError::conversion;
            at.x += p[0];
            at.y += p[1];
            p += 2;
            if (at.x > dib.width || at.y > dib.height) return DibError::conversion;
        } else {
            size_t bytes = rle4 ? (value + 1) / 2 : value;
            size_t padded = (bytes + 1) & ~size_t(1);
            if ((size_t)(end - p) < padded || !runStart(dib, at, value, &kept)) return DibError::conversion;
            if (!paintAbsolute(rlePixel(image, dib, at), kept, p, rle4, dib)) return DibError::conversion;
            at.x += kept;
            p += padded;
        }
    }
    return DibError::conversion;  // the stream ended without its end-of-bitmap code
}

DibError decode(const unsigned char* data, size_t size, RgbImage& image) {
    DibLayout dib;
    DibError e = readLayout(data, size, dib);
    if (e != DibError::none) return e;
    if (dib.compression == biRle8 || dib.compression == biRle4) return decodeRle(data, size, dib, image);
    return decodeRows(data, size, dib, image);
}

void report(DibError e) {
    const char* text = "Image file conversion error.";
    if (e == DibError::unknownFormat) text = "Unknown DIB file format.";
    if (e == DibError::outOfMemory) text = "Out of memory.";
    std::fprintf(stderr, "%s\n", text);
}

}  // namespace

std::optional<RgbImage> decodeDibMemory(const unsigned char* data, size_t size) {
    RgbImage image;
    DibError e = data ? decode(data, size, image) : DibError::conversion;
    if (e != DibError::none) {
        report(e);
        return std::nullopt;
    }
    return image;
}

std::optional<RgbImage> decodeDib(const char* path) {
    if (!path) path = "";
    // The whole file in memory, read only when it is a regular file of at
    // most the cap. An empty file counts as unreadable, as a file mapping of
    // it would.
    std::string bytes;
    WholeFile r = readRegularFile(path, dibMaxFileSize, bytes);
    if (r == WholeFile::ok && bytes.empty()) r = WholeFile::unreadable;
    if (r == WholeFile::unreadable) {
        std::fprintf(stderr, "Failed to open DIB file %s.\n", path);
        return std::nullopt;
    }
    if (r == WholeFile::tooLarge) {
        std::fprintf(stderr, "DIB file %s is larger than %zu MB.\n", path, dibMaxFileSize >> 20);
        return std::nullopt;
    }
    if (r == WholeFile::outOfMemory) {
        report(DibError::outOfMemory);
        return std::nullopt;
    }
    return decodeDibMemory(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

std::optional<RgbImage> loadImage(const char* gamePath) {
    std::string path = platformPath(gamePath);
    // Opened without blocking: a pipe would wait for a writer.
    int fd = openWithoutBlocking(path.c_str());
    if (fd < 0) return std::nullopt;
    close(fd);
    return decodeDib(path.c_str());
}
