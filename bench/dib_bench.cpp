// Decoding a 1024 x 1024 bitmap from memory, per depth and for RLE8.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/dib.h"

namespace {

using Bytes = std::vector<unsigned char>;
constexpr int side = 1024;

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
Bytes makeBmp(int bitCount, uint32_t compression, const Bytes& pixels) {
    uint32_t colours = bitCount <= 8 ? 1u << bitCount : 0;
    uint32_t offset = 14 + 40 + 4 * colours;
    Bytes out = {'B', 'M'};
    put32(out, offset + uint32_t(pixels.size()));
    put32(out, 0);
    put32(out, offset);
    put32(out, 40);
    put32(out, side);
    put32(out, side);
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

Bytes noisyRows(int bitCount) {
    size_t stride = (size_t(side) * bitCount + 31) / 32 * 4;
    Bytes p(stride * side);
    uint32_t state = 12345;
    for (unsigned char& b : p) {
        state = state * 1664525u + 1013904223u;
        b = (unsigned char)(state >> 24);
    }
    return p;
}

// Rows of alternating encoded runs (1..40 pixels) and absolute runs
// (3..22 pixels), each row closed by end of line, then end of bitmap.
Bytes rle8Stream() {
    Bytes s;
    unsigned k = 0;
    for (int y = 0; y < side; ++y) {
        int x = 0;
        while (x < side) {
            ++k;
            int n = k % 2 ? 1 + int(k * 7 % 40) : 3 + int(k % 20);
            if (n > side - x) n = side - x;
            if (k % 2 || n < 3) {
                s.insert(s.end(), {(unsigned char)n, (unsigned char)k});
            } else {
                s.insert(s.end(), {0, (unsigned char)n});
                for (int i = 0; i < n; ++i) s.push_back((unsigned char)(k + i));
                if (n % 2) s.push_back(0);
            }
            x += n;
        }
        s.insert(s.end(), {0, 0});
    }
    s.insert(s.end(), {0, 1});
    return s;
}

void decodeLoop(benchmark::State& state, const Bytes& file) {
    for (auto _ : state) {
        std::optional<RgbImage> image = decodeDibMemory(file.data(), file.size());
        if (!image) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
    state.SetBytesProcessed(state.iterations() * int64_t(file.size()));
}

void BM_DecodeDibUncompressed(benchmark::State& state) {
    int bitCount = int(state.range(0));
    decodeLoop(state, makeBmp(bitCount, 0, noisyRows(bitCount)));
}
BENCHMARK(BM_DecodeDibUncompressed)->ArgName("bits")->Arg(1)->Arg(4)->Arg(8)->Arg(16)->Arg(24)->Arg(32);

void BM_DecodeDibRle8(benchmark::State& state) { decodeLoop(state, makeBmp(8, 1, rle8Stream())); }
BENCHMARK(BM_DecodeDibRle8);

}  // namespace
