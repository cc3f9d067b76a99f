// The scanner must read exactly as the C library's formatted input does: the
// same success, the same value bit for bit, the same position afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "models/obj_scan.h"

namespace {

struct Outcome {
    bool matched;
    uint32_t bits;  // the value's bits (float or int)
    long position;
    // Two failed reads are equal whatever their bits, but both must have failed and must have
    // stopped at the same place.
    bool operator==(const Outcome& o) const {
        return matched == o.matched && position == o.position && (!matched || bits == o.bits);
    }
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << (o.matched ? "matched" : "failed") << " bits=" << std::hex << o.bits << std::dec
              << " at " << o.position;
}

// Comparing bits instead of floats keeps -0 apart from 0 (0x80000000 against 0) and lets a NaN
// equal itself.
uint32_t bitsOf(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// The stream reads straight from the string's storage, so the text must not be empty. The cast
// only satisfies fmemopen's signature, since mode "r" never writes.
Outcome libraryRead(const std::string& text, bool real) {
    FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    float value = 0;
    int integer = 0;
    int n = real ? std::fscanf(f, "%f", &value) : std::fscanf(f, "%d", &integer);
    // fscanf gives 0 on a mismatch and EOF when the input ends first; both count as failed. The
    // position has to be taken before the stream is closed.
    Outcome o{n == 1, real ? bitsOf(value) : uint32_t(integer), std::ftell(f)};
    std::fclose(f);
    return o;
}

// The stream points into the text, so the text must outlive it and the distance from its start is
// comparable with ftell.
Outcome scannerRead(const std::string& text, bool real) {
    ScanStream s = scanOpen(text);
    float value = 0;
    int32_t integer = 0;
    bool matched = real ? scanReal(s, &value) : scanInt(s, &integer);
    return Outcome{matched, real ? bitsOf(value) : uint32_t(integer), long(s.pos - text.data())};
}

// Many entries break off inside a number, such as "1e+" or "0x.", where the stopping position
// matters as much as the result. Others sit on rounding or range limits: 16777217 is 2^24 + 1, a
// tie that rounds to 16777216 as a float.
const char* const tricky[] = {
    "1", "-0", "+0.0", "0.1", "-12.5e3", "3.", ".5", ".", "-", "+", "- 1", "+.", "+.e5", "1e", "1e+", "1e-x",
    "1e+5x", "5e+-3", "12e3e4", "1.2.3", "1,5", "0x", "0X1P-2", "0x1.8p3z", "0xg", "0x.", "0x.p1", "-0x",
    "00x1", "0xe.ep", "0x1e+3", "inf", "-INF", "infx", "infix", "infinity", "INFINITYx", "infinit", "nan",
    "NaN(1)", "na", "n", "i", "N A N", "  \n\t 42 ", "16777216", "16777217", "0.33333333", "123456789012",
    "1.00000000000000000001", "3.4028235e38", "3.5e38", "1e-46", "1.4e-45", "0.000000000001", "-0.0e0",
    "99999999999", "-99999999999", "4294967297", "99999999999999999999", "-99999999999999999999",
    "2147483648", "-2147483649", "007", "0.500000", "-0.999999", "123.456789", "1//2", "x", "",
};

TEST(ObjScanDifferential, TrickyNumbersMatchLibrary) {
    for (const char* text : tricky) {
        if (!*text) continue;  // fmemopen refuses empty buffers
        for (bool real : {true, false})
            EXPECT_EQ(scannerRead(text, real), libraryRead(text, real)) << '"' << text << '"' << (real ? " %f" : " %d");
    }
}

TEST(ObjScanDifferential, RandomTextMatchesLibrary) {
    // Digits fill 40 of the 68 characters, so many texts start like numbers before a sign,
    // exponent, hex prefix or letter of inf and nan interrupts them.
    const std::string alphabet = "0123456789012345678901234567890123456789+-..eEeExXpPaAfFiInNtTy /\n\t#";
    std::mt19937 random(12345);
    for (int i = 0; i < 30000; ++i) {
        // Lengths run from 1 to 14, never 0, because libraryRead needs a non-empty buffer.
        std::string text(1 + random() % 14, ' ');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        for (bool real : {true, false})
            ASSERT_EQ(scannerRead(text, real), libraryRead(text, real)) << '"' << text << '"' << (real ? " %f" : " %d");
    }
}

// Plain decimals take a shortcut; every value it yields must be strtof's.
TEST(ObjScanDifferential, PlainDecimalsMatchStrtof) {
    std::mt19937 random(777);
    char text[64];
    for (int i = 0; i < 200000; ++i) {
        int decimals = int(random() % 11);
        long long digits = (long long)(random() % 40000000);
        // The width pads the fraction with leading zeros but doesn't cut it: width 5 turns 42 into
        // "00042", while 12345678 keeps its eight digits. Width 0 comes with the value 0 and
        // prints ".0".
        std::snprintf(text, sizeof text, "%s%lld.%0*lld", random() % 2 ? "-" : "", digits / 1000,
                      decimals, decimals ? (long long)(random() % 100000000) : 0LL);
        ScanStream s = scanOpen(text);
        float value = 0;
        ASSERT_TRUE(scanReal(s, &value));
        ASSERT_EQ(bitsOf(value), bitsOf(std::strtof(text, nullptr))) << text;
        ASSERT_EQ(s.pos, s.end) << text;
    }
}

// Blanks before a word are skipped and don't count towards the 127, so 130 letters split into 127
// and 3.
TEST(ObjScanWords, WordsSplitAt127AndLinesAt127) {
    std::string text = "  " + std::string(130, 'a') + " b\n" + std::string(126, 'c') + "\nd" + std::string(140, 'e');
    ScanStream s = scanOpen(text);
    std::string_view word;
    ASSERT_TRUE(scanWord(s, &word));
    EXPECT_EQ(word, std::string(127, 'a'));
    ASSERT_TRUE(scanWord(s, &word));
    EXPECT_EQ(word, "aaa");
    EXPECT_EQ(scanLineRest(s), " b\n");
    // The newline is kept and counts: 126 letters and the newline just fill one piece of 127.
    EXPECT_EQ(scanLineRest(s), std::string(126, 'c') + "\n");
    EXPECT_EQ(scanLineRest(s), "d" + std::string(126, 'e'));
    // The piece before took the d and 126 of the 140 e's, leaving 14. At the end of the text a
    // line is empty and a word fails.
    EXPECT_EQ(scanLineRest(s), std::string(14, 'e'));
    EXPECT_EQ(scanLineRest(s), "");
    EXPECT_FALSE(scanWord(s, &word));
}

TEST(ObjScanWords, LiteralCharacterLeftUnreadOnMismatch) {
    ScanStream s = scanOpen("/x");
    EXPECT_TRUE(scanChar(s, '/'));
    EXPECT_FALSE(scanChar(s, '/'));
    EXPECT_EQ(*s.pos, 'x');
}

}  // namespace
