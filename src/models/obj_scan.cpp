/*
 * Does the out-of-line part of the scanning: a bounded line read and the number match that
 * scanReal falls back on. The match first walks the text to find how far the number reaches, and
 * moves s.pos there even when it fails. Only a successful match goes on to strtof, and only if the
 * caller wants the value.
 */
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
    // One more "i" commits the match to the long form: "infix" fails with the "x" consumed, while
    // "infx" succeeds and stops before the "x".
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
            // Setting gotDot too makes a point after the exponent end the number, so "1e2.5" stops
            // before ".5".
            gotExponent = gotDot = true;
        } else if (!gotDot && c == '.') {
            gotDot = true;
        } else {
            break;
        }
    }
    size_t length = size_t(p - s.pos);
    s.pos = p;
    // s.pos still marked the sign, so length includes it. A bare "0x" fails, but "1e+" passes with
    // all three characters consumed, and strtof then yields 1.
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

// Reads *p at once, so the caller must ensure that s.pos is not at s.end, as scanReal does.
bool scanRealSlow(ScanStream& s, float* value) {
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
        // strtof needs a terminated string; the copy also keeps it from reading past the matched
        // extent.
        std::string text(start, s.pos);
        *value = std::strtof(text.c_str(), nullptr);
    }
    return true;
}

