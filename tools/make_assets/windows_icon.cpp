/*
 * Builds a multi-size icon in memory and writes it to disk in one go. windowsIcon first draws and
 * encodes each size, because a directory record needs its image's byte length and offset before
 * any image data goes out. The images then follow in the order of their records. Multi-byte
 * numbers pass through put16 and put32, which emit the low byte first whatever the host's byte
 * order.
 */
#include "windows_icon.h"

#include <cstdint>
#include <cstdio>

#include "icon.h"
#include "png_file.h"

namespace assets {

const int kWindowsIconSizes[4] = {16, 32, 48, 256};

namespace {

void put16(std::vector<unsigned char>& out, unsigned value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<unsigned char>& out, uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// A 32-bit bitmap: its header (twice the height: picture and mask), the
// BGRA rows bottom up, then the 1-bit mask (set where transparent), each
// row padded to 4 bytes.
std::vector<unsigned char> bitmapEntry(const RgbaImage& img) {
    // Rounds up to whole 32-bit words: 48 pixels need 6 bytes, but (48 + 31) / 32 * 4 gives 8.
    const int maskRow = (img.width + 31) / 32 * 4;
    std::vector<unsigned char> out;
    put32(out, 40);
    put32(out, uint32_t(img.width));
    put32(out, uint32_t(img.height * 2));
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, uint32_t(img.width * img.height * 4 + maskRow * img.height));
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (int y = img.height - 1; y >= 0; --y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = img.height - 1; y >= 0; --y) {
        std::vector<unsigned char> row(size_t(maskRow), 0);
        // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1. Only alpha 0 is
        // masked; partly transparent pixels rely on their alpha byte.
        for (int x = 0; x < img.width; ++x)
            if (img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3] == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<unsigned char> pngEntry(const RgbaImage& img) {
    return encodePng(img.width, img.height, 4,
                     [&img](int y) { return &img.rgba[size_t(y) * size_t(img.width) * 4]; });
}

}  // namespace

std::vector<unsigned char> windowsIcon() {
    std::vector<std::vector<unsigned char>> entries;
    for (int size : kWindowsIconSizes) {
        const RgbaImage img = drawIcon(size);
        entries.push_back(size >= 256 ? pngEntry(img) : bitmapEntry(img));
    }
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, unsigned(entries.size()));
    // Image data starts after the 6-byte header and four 16-byte records, at 70. The 16-pixel
    // entry takes 40 + 1024 + 64 = 1128 bytes, so the next starts at 1198.
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const int size = kWindowsIconSizes[i];
        out.push_back(uint8_t(size >= 256 ? 0 : size));  // 0 stands for 256
        out.push_back(uint8_t(size >= 256 ? 0 : size));
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, uint32_t(entries[i].size()));
        put32(out, offset);
        offset += uint32_t(entries[i].size());
    }
    for (const auto& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

bool writeWindowsIcon(const std::string& path) {
    const std::vector<unsigned char> bytes = windowsIcon();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing comes first so that it happens even after a short write; a failed final flush also
    // returns false.
    return std::fclose(f) == 0 && written;
}

}  // namespace assets
