#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "world/number_scan.h"

namespace {

template <typename T>
bool sameBits(T a, T b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every scanner must take exactly the characters the C library takes and give
// exactly its value, bit for bit.
void expectAsLibrary(const std::string& word) {
    SCOPED_TRACE("word \"" + word + "\"");
    char* end = nullptr;
    Scanned<float> f = scanFloat(word.data(), word.size());
    float fv = std::strtof(word.c_str(), &end);
    EXPECT_EQ(f.used, static_cast<std::size_t>(end - word.c_str())) << "float";
    EXPECT_TRUE(sameBits(f.value, fv)) << "float " << f.value << " against " << fv;

    Scanned<double> d = scanDouble(word.data(), word.size());
    double dv = std::strtod(word.c_str(), &end);
    EXPECT_EQ(d.used, static_cast<std::size_t>(end - word.c_str())) << "double";
    EXPECT_TRUE(sameBits(d.value, dv)) << "double " << d.value << " against " << dv;

    Scanned<long long> l = scanLong(word.data(), word.size());
    long long lv = std::strtoll(word.c_str(), &end, 10);
    EXPECT_EQ(l.used, static_cast<std::size_t>(end - word.c_str())) << "long";
    EXPECT_EQ(l.value, lv) << "long";
}

// Where fscanf converts the word, its value is the scanner's: "%f", "%lf" and
// "%lld" give what the save's own formats read. (fscanf may take more of a
// broken word, such as the "e" of "1e"; the game's reader takes what strtof
// takes and stops at the rest, as it always did.)
void expectAsFscanf(const std::string& word) {
    SCOPED_TRACE("word \"" + word + "\"");
    float f;
    if (std::sscanf(word.c_str(), "%f", &f) == 1) {
        Scanned<float> s = scanFloat(word.data(), word.size());
        ASSERT_NE(s.used, 0u);
        EXPECT_TRUE(sameBits(s.value, f) || (std::isnan(s.value) && std::isnan(f))) << s.value << " against " << f;
    }
    double d;
    if (std::sscanf(word.c_str(), "%lf", &d) == 1) {
        Scanned<double> s = scanDouble(word.data(), word.size());
        ASSERT_NE(s.used, 0u);
        EXPECT_TRUE(sameBits(s.value, d) || (std::isnan(s.value) && std::isnan(d))) << s.value << " against " << d;
    }
    long long l;
    if (std::sscanf(word.c_str(), "%lld", &l) == 1) {
        Scanned<long long> s = scanLong(word.data(), word.size());
        ASSERT_NE(s.used, 0u);
        EXPECT_EQ(s.value, l);
    }
}

const char* const trickyWords[] = {
    "1", "-0", "+5", "0", "-0.000000", "12.500000", "-195.250000", "100000000.000000", "2012",
    "1e", "1e+", "1e-", "1e5", "1E-3", ".5", "5.", ".", "-", "+", "+-1", "--1", "-.5", "+.e1",
    "0x1p3", "0X1.8P1", "0x", "-0x10", "0x1p-149", "inf", "-INF", "infinity", "infx", "nan", "NaN(12)", "nanq",
    "12abc", "1.2.3", "1,5", "3.4028236e38", "3.4028235e38", "-3.40282357e38", "1e39", "1e-39", "1e-45", "1e-46",
    "1.401298464324817e-45", "7.0064923216240861e-46", "2.2250738585072014e-308", "4.9e-324", "1e-400", "1e400",
    "16777216", "16777217", "16777217.000000", "16777219", "33554435", "9007199254740993", "9007199254740992.5",
    "0.000000000000000000000000000000000000000000001", "00000000000000000000000000000000001.5",
    "1234567890123456789", "12345678901234567890", "2147483647", "2147483648", "-2147483648", "-2147483649",
    "9223372036854775807", "9223372036854775808", "-9223372036854775809", "99999999999999999999999",
    "0.1", "0.2", "0.3", "0.400000", "1.000000119", "1.0000001192092896", "1.00000005960464477539",
    "1.000000059604644775390625", "1.0000000596046448", "8388608.5", "8388609.5", "0.333333343267440796",
    "0.02261806558817625", "123456.789012", "3.141592654", "1.41421356", "-270.250000",
};

TEST(NumberScan, TrickyWordsScanAsTheCLibraryAndFscanf) {
    for (const char* w : trickyWords) {
        expectAsLibrary(w);
        expectAsFscanf(w);
    }
    std::string longDigits = "1" + std::string(600, '0');  // beyond the word cap: scanned up to it
    expectAsLibrary(longDigits.substr(0, maxNumberWord));
    expectAsLibrary("0." + std::string(400, '0') + "15");
    expectAsLibrary(std::string(300, '9') + ".5");
    expectAsLibrary("");
}

TEST(NumberScan, ANulInsideTheWordEndsTheNumber) {
    const std::string word("12\0" "5", 4);
    EXPECT_EQ(scanFloat(word.data(), word.size()).used, 2u);
    EXPECT_EQ(scanFloat(word.data(), word.size()).value, 12.0f);
    EXPECT_EQ(scanLong(word.data(), word.size()).used, 2u);
    EXPECT_EQ(scanDouble(word.data() + 2, 2).used, 0u);
}

// Decimals that land next to the halfway point between two floats, where
// rounding through a double could go wrong, and random words of number-like
// characters.
TEST(NumberScan, RandomWordsAndNearHalfwayDecimalsScanAsTheCLibrary) {
    std::mt19937 random(12345);
    char text[64];
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t bits = random() & 0x7fffffffu;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f) || std::fabs(f) > 1e15f || std::fabs(f) < 1e-15f) continue;
        double halfway = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, INFINITY))) / 2;
        for (int decimals : {6, 9, 12, 17, 22}) {
            std::snprintf(text, sizeof text, "%.*f", decimals, halfway);
            expectAsLibrary(text);
            std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(f));
            expectAsLibrary(text);
        }
        if (::testing::Test::HasFailure()) return;
    }
    const char alphabet[] = "0123456789012345678901234567890123456789....++--eExXpPinfatyINF";
    for (int i = 0; i < 100000; ++i) {
        std::string word(random() % 24, ' ');
        for (char& c : word) c = alphabet[random() % (sizeof alphabet - 1)];
        expectAsLibrary(word);
        if (::testing::Test::HasFailure()) return;
    }
}

}  // namespace
