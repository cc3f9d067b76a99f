#include "platform/dib.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/file_path.h"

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

struct Rgb {
    unsigned char r, g, b;
};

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
    Rgb palette[256] = {};
    int paletteSize = 0;  // entries a pixel index may name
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
        for (uint64_t i = 0; i < usable; ++i) {
            const unsigned char* e = data + at + i * entrySize;
            dib.palette[i] = Rgb{e[2], e[1], e[0]};
        }
        dib.paletteSize = (int)usable;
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

// Allocation failures become a result, not an exception.
bool allocate(RgbImage& image, const DibLayout& dib) {
    try {
        image.width = dib.width;
        image.height = dib.height;
        image.pixels.resize((size_t)dib.width * (size_t)dib.height * 3);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

bool convertIndexedRow(const unsigned char* src, const DibLayout& dib, unsigned char* out) {
    for (int x = 0; x < dib.width; ++x) {
        unsigned index;
        if (dib.bitCount == 8) {
            index = src[x];
        } else if (dib.bitCount == 4) {
            index = (src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
        } else {
            index = (src[x >> 3] >> (7 - (x & 7))) & 0x01;
        }
        if ((int)index >= dib.paletteSize) return false;
        const Rgb& c = dib.palette[index];
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out += 3;
    }
    return true;
}

void convertMaskedRow(const unsigned char* src, const DibLayout& dib, const Channel* channels,
                      unsigned char* out) {
    int bytes = dib.bitCount / 8;
    for (int x = 0; x < dib.width; ++x, src += bytes, out += 3) {
        uint32_t v = bytes == 2 ? le16(src) : le32(src);
        out[0] = scale(channels[0], v);
        out[1] = scale(channels[1], v);
        out[2] = scale(channels[2], v);
    }
}

void convertBgrRow(const unsigned char* src, int width, unsigned char* out) {
    for (int x = 0; x < width; ++x, src += 3, out += 3) {
        out[0] = src[2];
        out[1] = src[1];
        out[2] = src[0];
    }
}

// Uncompressed rows, each padded to 4 bytes. All of them must be in the
// buffer before the image is allocated.
DibError decodeRows(const unsigned char* data, size_t size, const DibLayout& dib, RgbImage& image) {
    uint64_t stride = ((uint64_t)dib.width * (uint64_t)dib.bitCount + 31) / 32 * 4;
    uint64_t available = size - dib.pixelOffset;
    if ((uint64_t)dib.height > available / stride) return DibError::conversion;
    if (!allocate(image, dib)) return DibError::outOfMemory;
    Channel channels[3];
    if (dib.bitCount == 16 || dib.bitCount == 32) {
        for (int i = 0; i < 3; ++i) channels[i] = makeChannel(dib.masks[i]);
    }
    size_t outStride = (size_t)dib.width * 3;
    for (int row = 0; row < dib.height; ++row) {
        const unsigned char* src = data + dib.pixelOffset + (size_t)row * stride;
        int outRow = dib.topDown ? dib.height - 1 - row : row;
        unsigned char* out = image.pixels.data() + (size_t)outRow * outStride;
        if (dib.bitCount <= 8) {
            if (!convertIndexedRow(src, dib, out)) return DibError::conversion;
        } else if (dib.bitCount == 24) {
            convertBgrRow(src, dib.width, out);
        } else {
            convertMaskedRow(src, dib, channels, out);
        }
    }
    return DibError::none;
}

// Where an RLE stream writes: a cursor that may sit on the right edge or one
// row past the top, but pixels only land inside the image.
struct RleCursor {
    int64_t x = 0;
    int64_t y = 0;
};

bool putRlePixel(RgbImage& image, const DibLayout& dib, int64_t x, int64_t y, unsigned index) {
    if ((int)index >= dib.paletteSize) return false;
    const Rgb& c = dib.palette[index];
    unsigned char* out = image.pixels.data() + ((size_t)y * (size_t)dib.width + (size_t)x) * 3;
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    return true;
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

void fillWithColourZero(RgbImage& image, const DibLayout& dib) {
    for (size_t i = 0; i < image.pixels.size(); i += 3) {
        image.pixels[i] = dib.palette[0].r;
        image.pixels[i + 1] = dib.palette[0].g;
        image.pixels[i + 2] = dib.palette[0].b;
    }
}

// RLE8 and RLE4: (count, value) runs, and escapes 0/0 end of line, 0/1 end of
// bitmap, 0/2 dx dy delta, 0/n absolute run of n indexes padded to a word.
DibError decodeRle(const unsigned char* data, size_t size, const DibLayout& dib, RgbImage& image) {
    if (!rleSizeFits(dib, size)) return DibError::conversion;
    if (!allocate(image, dib)) return DibError::outOfMemory;
    fillWithColourZero(image, dib);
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
            for (unsigned i = 0; i < kept; ++i) {
                unsigned index = rle4 ? ((i & 1) ? value & 0x0F : value >> 4) : value;
                if (!putRlePixel(image, dib, at.x + i, at.y, index)) return DibError::conversion;
            }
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
            for (unsigned i = 0; i < kept; ++i) {
                unsigned index = rle4 ? (p[i / 2] >> ((i & 1) ? 0 : 4)) & 0x0F : p[i];
                if (!putRlePixel(image, dib, at.x + i, at.y, index)) return DibError::conversion;
            }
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

enum class ReadResult { ok, failed, outOfMemory };

// The whole file in memory; an empty file counts as unreadable, as a file
// mapping of it would.
ReadResult readFile(const char* path, std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return ReadResult::failed;
    ReadResult result = ReadResult::ok;
    try {
        unsigned char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        if (std::ferror(f) || bytes.empty()) result = ReadResult::failed;
    } catch (const std::bad_alloc&) {
        result = ReadResult::outOfMemory;
    } catch (const std::length_error&) {
        result = ReadResult::outOfMemory;
    }
    std::fclose(f);
    return result;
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
    std::vector<unsigned char> bytes;
    ReadResult r = readFile(path, bytes);
    if (r == ReadResult::failed) {
        std::fprintf(stderr, "Failed to open DIB file %s.\n", path);
        return std::nullopt;
    }
    if (r == ReadResult::outOfMemory) {
        report(DibError::outOfMemory);
        return std::nullopt;
    }
    return decodeDibMemory(bytes.data(), bytes.size());
}

std::optional<RgbImage> loadImage(const char* gamePath) {
    std::string path = platformPath(gamePath);
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return std::nullopt;
    std::fclose(f);
    return decodeDib(path.c_str());
}
