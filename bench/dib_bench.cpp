// Decoding a bitmap from memory, per depth and size, beside stb_image decoding
// the very same file: BM_DibDecode/<bits>/<width>/<height> and its twin
// BM_StbDecode/<bits>/<width>/<height>. stb_image reads no RLE, so the RLE
// benchmarks have no twin.
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/dib.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr uint32_t rle8 = 1;
constexpr uint32_t rle4 = 2;

void put16(Bytes& out, uint32_t v) {
    out.push_back((unsigned char)v);
    out.push_back((unsigned char)(v >> 8));
}

void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A bottom-up BMP with file and info headers; a full grey palette for the
// indexed depths.
Bytes makeBmp(int width, int height, int bitCount, uint32_t compression, const Bytes& pixels) {
    uint32_t colours = bitCount <= 8 ? 1u << bitCount : 0;
    uint32_t offset = 14 + 40 + 4 * colours;
    Bytes out = {'B', 'M'};
    put32(out, offset + uint32_t(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));
    put16(out, 1);
    put16(out, uint32_t(bitCount));
    put32(out, compression);
    put32(out, uint32_t(pixels.size()));
    put32(out, 2835);
    put32(out, 2835);
    put32(out, colours);
    put32(out, 0);
    for (uint32_t i = 0; i < colours; ++i) {
        unsigned char grey = (unsigned char)(i * 255 / (colours - 1));
        out.insert(out.end(), {grey, grey, grey, 0});
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

Bytes noisyRows(int width, int height, int bitCount) {
    size_t stride = (size_t(width) * bitCount + 31) / 32 * 4;
    Bytes p(stride * size_t(height));
    uint32_t state = 12345;
    for (unsigned char& b : p) {
        state = state * 1664525u + 1013904223u;
        b = (unsigned char)(state >> 24);
    }
    return p;
}

// Rows of alternating encoded runs (1..40 pixels) and absolute runs
// (3..22 pixels), each row closed by end of line, then end of bitmap. An
// RLE4 run names two alternating indexes per byte.
Bytes rleStream(int width, int height, bool four) {
    Bytes s;
    unsigned k = 0;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            ++k;
            int n = k % 2 ? 1 + int(k * 7 % 40) : 3 + int(k % 20);
            if (n > width - x) n = width - x;
            if (k % 2 || n < 3) {
                s.insert(s.end(), {(unsigned char)n, (unsigned char)k});
            } else {
                int bytes = four ? (n + 1) / 2 : n;
                s.insert(s.end(), {0, (unsigned char)n});
                for (int i = 0; i < bytes; ++i) s.push_back((unsigned char)(k + i));
                if (bytes % 2) s.push_back(0);
            }
            x += n;
        }
        s.insert(s.end(), {0, 0});
    }
    s.insert(s.end(), {0, 1});
    return s;
}

int64_t pixelCount(const benchmark::State& state) { return state.range(1) * state.range(2); }

void account(benchmark::State& state, const Bytes& file) {
    state.SetItemsProcessed(state.iterations() * pixelCount(state));
    state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}

void decodeLoop(benchmark::State& state, const Bytes& file) {
    for (auto _ : state) {
        std::optional<RgbImage> image = decodeDibMemory(file.data(), file.size());
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
    }
    account(state, file);
}

Bytes uncompressedFile(const benchmark::State& state) {
    int bits = int(state.range(0)), width = int(state.range(1)), height = int(state.range(2));
    return makeBmp(width, height, bits, 0, noisyRows(width, height, bits));
}

// Both decoders must give the same picture, or the pair compares different
// work. stb_image scales 5-bit channels by repeating their high bits where
// the game rounds, so 16-bit pictures may differ by one step.
bool sameAsOurs(const Bytes& file, int bits, const unsigned char* theirs, int width, int height) {
    std::optional<RgbImage> ours = decodeDibMemory(file.data(), file.size());
    if (!ours || ours->width != width || ours->height != height) return false;
    if (bits == 16) return true;
    size_t row = size_t(width) * 3;
    for (int y = 0; y < height; ++y) {
        const unsigned char* mine = ours->pixels.data() + size_t(height - 1 - y) * row;
        if (std::memcmp(mine, theirs + size_t(y) * row, row) != 0) return false;
    }
    return true;
}

void BM_DibDecode(benchmark::State& state) { decodeLoop(state, uncompressedFile(state)); }

void BM_StbDecode(benchmark::State& state) {
    Bytes file = uncompressedFile(state);
    int width = 0, height = 0, channels = 0;
    unsigned char* check = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 3);
    bool same = check && sameAsOurs(file, int(state.range(0)), check, width, height);
    stbi_image_free(check);
    if (!same) state.SkipWithError("stb_image decodes another picture");
    for (auto _ : state) {
        unsigned char* image = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 3);
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
        stbi_image_free(image);
    }
    account(state, file);
}

void BM_DibDecodeRle8(benchmark::State& state) {
    int width = int(state.range(1)), height = int(state.range(2));
    decodeLoop(state, makeBmp(width, height, 8, rle8, rleStream(width, height, false)));
}

void BM_DibDecodeRle4(benchmark::State& state) {
    int width = int(state.range(1)), height = int(state.range(2));
    decodeLoop(state, makeBmp(width, height, 4, rle4, rleStream(width, height, true)));
}

const int sizes[][2] = {{64, 64}, {256, 256}, {1024, 1024}, {4096, 2048}};

// Each pair runs back to back, so both halves meet the same machine load.
bool registerAll() {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (const auto& s : sizes) {
            benchmark::RegisterBenchmark("BM_DibDecode", BM_DibDecode)->Args({bits, s[0], s[1]});
            benchmark::RegisterBenchmark("BM_StbDecode", BM_StbDecode)->Args({bits, s[0], s[1]});
        }
    }
    for (const auto& s : sizes) {
        benchmark::RegisterBenchmark("BM_DibDecodeRle8", BM_DibDecodeRle8)->Args({8, s[0], s[1]});
        benchmark::RegisterBenchmark("BM_DibDecodeRle4", BM_DibDecodeRle4)->Args({4, s[0], s[1]});
    }
    return true;
}

const bool registered = registerAll();

}  // namespace
