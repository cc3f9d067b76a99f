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

// "%f": false on a failed match, leaving *value alone; a failed match consumes
// what the C library consumes. `value` may be null to match without converting.
bool scanReal(ScanStream& s, float* value);

// "%d": false on a failed match (a lone sign stays consumed). Values beyond the
// range of long saturate and are then cut to 32 bits, as the C library does.
bool scanInt(ScanStream& s, int32_t* value);

// A literal character of a format: consumed only when it matches.
inline bool scanChar(ScanStream& s, char c) {
    if (s.pos == s.end || *s.pos != c) return false;
    ++s.pos;
    return true;
}
