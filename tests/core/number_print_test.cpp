// The save writer's number printing against the C library's own printf, which
// is what every save so far was written with: the bytes must be the same.
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "world/number_print.h"

namespace {

std::string printed(const char* format, double v) {
    char text[400];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string fixed6(float v) {
    std::string out;
    appendFixed6(out, v);
    return out;
}

float fromBits(std::uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

TEST(NumberPrint, FloatsMatchPrintfAtTheEdgesOfRounding) {
    const float cases[] = {
        0.0f, -0.0f, 1.0f, -1.0f, 0.4f, 0.3f, 200.0f, -200.0f, 3.14159265f, 12345.678f,
        0.0000005f,      // just above half a millionth once widened: rounds up
        0.0000004999f,   // below half: rounds to 0
        -0.0000001f,     // negative and rounding to zero keeps its sign
        0.5e-6f, 1.5e-6f, 2.5e-6f,  // near exact halves
        0.0000025f, 0.0000035f,
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
        16777216.0f, 16777217.0f, 1e10f, 5.49755814e11f,  // 2^39 and around it
        1e12f, 1e20f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
    };
    for (float v : cases) EXPECT_EQ(fixed6(v), printed("%f", v)) << "bits of " << printed("%a", v);
}

// Exact halves of a millionth exist where the value has few enough binary
// digits: m / 2^k with k up to 6 + the bits of 10^6. Round half to even.
TEST(NumberPrint, ExactHalvesRoundToEven) {
    for (int k = 1; k <= 26; ++k) {
        for (std::uint32_t m = 1; m < 4096; m += 7) {
            const float v = std::ldexp(static_cast<float>(m), -k);
            ASSERT_EQ(fixed6(v), printed("%f", v)) << m << " / 2^" << k;
            ASSERT_EQ(fixed6(-v), printed("%f", -v)) << "-" << m << " / 2^" << k;
        }
    }
}

// A sweep over the whole range of float bit patterns, every sign and
// exponent, with a stride that visits varied mantissas.
TEST(NumberPrint, FloatsMatchPrintfAcrossEveryExponent) {
    std::string out;
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 4099) {
        const float v = fromBits(static_cast<std::uint32_t>(bits));
        out.clear();
        appendFixed6(out, v);
        ASSERT_EQ(out, printed("%f", v)) << "bits 0x" << std::hex << bits;
    }
}

TEST(NumberPrint, DoublesAndIntsMatchPrintf) {
    for (double v : {100000000.0, 0.0, -0.0, 1e300, -2.5e-7, 123456789.123456789}) {
        std::string out;
        appendFixed6(out, v);
        EXPECT_EQ(out, printed("%f", v));
    }
    for (int v : {0, 1, -1, 9, 10, 2026, INT_MAX, INT_MIN}) {
        std::string out;
        appendInt(out, v);
        char text[16];
        std::snprintf(text, sizeof text, "%d", v);
        EXPECT_EQ(out, text);
    }
}

}  // namespace
