// Reads the model files' text the way the C library's formatted input reads a
// stream ("%s", "%f", "%d", a literal character, fgets into 128 characters), over
// a whole file held in memory, leaving the position where the stream would be.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

struct ScanStream {
    const char* pos;
    const char* end;
};

inline ScanStream scanOpen(std::string_view text) {
    return ScanStream{text.data(), text.data() + text.size()};
}

inline bool scanIsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool scanIsDigit(char c) { return c >= '0' && c <= '9'; }

inline void scanSkipSpace(ScanStream& s) {
    while (s.pos != s.end && scanIsSpace(*s.pos)) ++s.pos;
}

// A word buffer holds 127 characters: a longer word is split, its first 127
// characters are one word and the rest is read as the next.
constexpr size_t scanWordMax = 127;

// "%s": the next blank-separated word; false at the end of the text.
inline bool scanWord(ScanStream& s, std::string_view* word) {
    scanSkipSpace(s);
    const char* start = s.pos;
    const char* limit = s.end - start > ptrdiff_t(scanWordMax) ? start + scanWordMax : s.end;
    while (s.pos != limit && !scanIsSpace(*s.pos)) ++s.pos;
    *word = std::string_view(start, size_t(s.pos - start));
    return s.pos != start;
}

// fgets with a 128-character buffer: the rest of the line, at most 127
// characters, up to and including its line break.
std::string_view scanLineRest(ScanStream& s);

// Powers of ten that are exact in single precision.
inline const float scanExactPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Plain decimals ("-12.5", "0.000123") whose digits as one integer are at most
// 2^24, with at most ten decimals after dropping trailing zeros: the digits and
// the power of ten are exact floats, so one division rounds as strtof does.
// Returns the end of the number, or null when the slow path must decide.
inline const char* scanPlainDecimal(const char* p, const char* end, float* value) {
    bool negative = false;
    if (*p == '-' || *p == '+') {
        negative = *p == '-';
        ++p;
    }
    const char* digitsStart = p;
    uint64_t mantissa = 0;
    int digits = 0, decimals = 0;
    for (; p != end && scanIsDigit(*p) && digits < 18; ++p, ++digits)
        mantissa = mantissa * 10 + uint64_t(*p - '0');
    const char* intEnd = p;
    if (p != end && *p == '.') {
        for (++p; p != end && scanIsDigit(*p) && digits < 18; ++p, ++digits, ++decimals)
            mantissa = mantissa * 10 + uint64_t(*p - '0');
    }
    if (digits == 0) return nullptr;
    if (p != end) {
        char next = char(*p | 0x20);
        if (scanIsDigit(next) || next == 'e') return nullptr;
        if (next == 'x' && intEnd == digitsStart + 1 && *digitsStart == '0') return nullptr;
    }
    const uint64_t exactLimit = uint64_t(1) << 24;
    while ((mantissa > exactLimit || decimals > 10) && decimals > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --decimals;
    }
    if (mantissa > exactLimit || decimals > 10) return nullptr;
    float result = float(mantissa) / scanExactPowers[decimals];
    *value = negative ? -result : result;
    return p;
}

// Everything else "%f" accepts: exponents, long digit strings, hexadecimal,
// infinities and not-a-number, and the failed matches.
bool scanRealSlow(ScanStream& s, float* value);

// "%f": false on a failed match, leaving *value alone; a failed match consumes
// what the C library consumes. `value` may be null to match without converting.
inline bool scanReal(ScanStream& s, float* value) {
    scanSkipSpace(s);
    if (s.pos == s.end) return false;
    float plain;
    const char* after = scanPlainDecimal(s.pos, s.end, &plain);
    if (!after) return scanRealSlow(s, value);
    s.pos = after;
    if (value) *value = plain;
    return true;
}

// "%d": false on a failed match (a lone sign stays consumed). Values beyond the
// range of long saturate and are then cut to 32 bits, as the C library does.
inline bool scanInt(ScanStream& s, int32_t* value) {
    scanSkipSpace(s);
    if (s.pos == s.end) return false;
    bool negative = false;
    if (*s.pos == '-' || *s.pos == '+') {
        negative = *s.pos == '-';
        ++s.pos;
    }
    const char* p = s.pos;
    if (p == s.end || !scanIsDigit(*p)) return false;
    // Eighteen digits always fit; only longer numbers need the saturation test.
    uint64_t magnitude = 0;
    const char* plain = s.end - p > 18 ? p + 18 : s.end;
    for (; p != plain && scanIsDigit(*p); ++p) magnitude = magnitude * 10 + uint64_t(*p - '0');
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    for (; p != s.end && scanIsDigit(*p); ++p) {
        uint64_t digit = uint64_t(*p - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    s.pos = p;
    uint64_t bits = negative ? uint64_t(0) - magnitude : magnitude;
    *value = int32_t(uint32_t(bits));
    return true;
}

// A literal character of a format: consumed only when it matches.
inline bool scanChar(ScanStream& s, char c) {
    if (s.pos == s.end || *s.pos != c) return false;
    ++s.pos;
    return true;
}
