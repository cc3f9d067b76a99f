#include "models/obj_scan.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c; }

bool isHexDigit(char c) {
    char l = lower(c);
    return scanIsDigit(c) || (l >= 'a' && l <= 'f');
}

// Powers of ten that are exact in single precision.
const float exactPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Plain decimals ("-12.5", "0.000123") with at most 2^24 as digits and at most
// ten decimals after dropping trailing zeros: the digits and the power of ten are
// both exact floats, so one float division rounds exactly as strtof does.
// Returns the end of the number, or null when the slow path must decide.
const char* fastReal(const char* p, const char* end, float* value) {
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
        char next = lower(*p);
        if (scanIsDigit(next) || next == 'e') return nullptr;
        if (next == 'x' && intEnd == digitsStart + 1 && *digitsStart == '0') return nullptr;
    }
    while (decimals > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --decimals;
    }
    if (mantissa > (uint64_t(1) << 24) || decimals > 10) return nullptr;
    float result = float(mantissa) / exactPowers[decimals];
    *value = negative ? -result : result;
    return p;
}

// Matches `letters` case-insensitively from `p`; a mismatching character is
// consumed, as the C library does.
bool matchLetters(ScanStream& s, const char* p, const char* letters) {
    for (; *letters; ++letters, ++p) {
        if (p == s.end) {
            s.pos = p;
            return false;
        }
        if (lower(*p) != *letters) {
            s.pos = p + 1;
            return false;
        }
    }
    s.pos = p;
    return true;
}

// "nan", "inf" or "infinity" after an optional sign at `p`.
bool scanSpecial(ScanStream& s, const char* p) {
    if (lower(*p) == 'n') return matchLetters(s, p + 1, "an");
    if (!matchLetters(s, p + 1, "nf")) return false;
    if (s.pos != s.end && lower(*s.pos) == 'i') return matchLetters(s, s.pos + 1, "nity");
    return true;
}

// The extent of a real number as the C library's "%f" collects it: digits, one
// decimal point, one exponent with its sign, hexadecimal after "0x".
bool scanNumberExtent(ScanStream& s, const char* p, size_t signLength) {
    bool hex = false, gotDigit = false, gotDot = false, gotExponent = false;
    char exponent = 'e';
    if (p != s.end && *p == '0') {
        ++p;
        if (p != s.end && lower(*p) == 'x') {
            hex = true;
            exponent = 'p';
            ++p;
        } else {
            gotDigit = true;
        }
    }
    for (; p != s.end; ++p) {
        char c = *p;
        if (scanIsDigit(c) || (hex && !gotExponent && isHexDigit(c))) {
            gotDigit = true;
        } else if (gotExponent && lower(p[-1]) == exponent && (c == '-' || c == '+')) {
        } else if (gotDigit && !gotExponent && lower(c) == exponent) {
            gotExponent = gotDot = true;
        } else if (!gotDot && c == '.') {
            gotDot = true;
        } else {
            break;
        }
    }
    size_t length = size_t(p - s.pos);
    s.pos = p;
    if (length == signLength) return false;
    if (hex) return length != signLength + 2;
    return gotDigit;
}

}  // namespace

std::string_view scanLineRest(ScanStream& s) {
    size_t available = size_t(s.end - s.pos);
    size_t limit = available < 127 ? available : 127;
    const char* start = s.pos;
    const void* lineBreak = std::memchr(start, '\n', limit);
    s.pos = lineBreak ? static_cast<const char*>(lineBreak) + 1 : start + limit;
    return std::string_view(start, size_t(s.pos - start));
}

bool scanReal(ScanStream& s, float* value) {
    scanSkipSpace(s);
    if (s.pos == s.end) return false;
    float fast;
    if (const char* after = fastReal(s.pos, s.end, &fast)) {
        s.pos = after;
        if (value) *value = fast;
        return true;
    }
    const char* start = s.pos;
    const char* p = start;
    size_t signLength = 0;
    if (*p == '-' || *p == '+') {
        ++p;
        signLength = 1;
        if (p == s.end) {
            s.pos = p;
            return false;
        }
    }
    if (lower(*p) == 'n' || lower(*p) == 'i') {
        if (!scanSpecial(s, p)) return false;
    } else if (!scanNumberExtent(s, p, signLength)) {
        return false;
    }
    if (value) {
        std::string text(start, s.pos);
        *value = std::strtof(text.c_str(), nullptr);
    }
    return true;
}

bool scanInt(ScanStream& s, int32_t* value) {
    scanSkipSpace(s);
    if (s.pos == s.end) return false;
    bool negative = false;
    if (*s.pos == '-' || *s.pos == '+') {
        negative = *s.pos == '-';
        ++s.pos;
    }
    if (s.pos == s.end || !scanIsDigit(*s.pos)) return false;
    const uint64_t limit = negative ? uint64_t(1) << 63 : (uint64_t(1) << 63) - 1;
    uint64_t magnitude = 0;
    for (; s.pos != s.end && scanIsDigit(*s.pos); ++s.pos) {
        uint64_t digit = uint64_t(*s.pos - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    uint64_t bits = negative ? uint64_t(0) - magnitude : magnitude;
    *value = int32_t(uint32_t(bits));
    return true;
}
