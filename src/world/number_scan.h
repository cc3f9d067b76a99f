// Scans the number at the front of a word exactly as the C library's strtof,
// strtod and strtol (base 10) do: the same characters taken and the same value,
// bit for bit. Plain decimals, all a save holds, are scanned here directly;
// anything else goes to the C library on a bounded copy of the word.
#pragma once
#include <cstddef>

// The longest word the scanners take; the save reader never hands a longer one.
constexpr std::size_t maxNumberWord = 512;

template <typename T>
struct Scanned {
    std::size_t used = 0;  // characters taken from the front; 0 when no number starts the word
    T value{};             // as the C library gives it: infinities, NaNs, clamped integers
};

// `word` need not end in a NUL; a NUL inside it ends the number there.
Scanned<float> scanFloat(const char* word, std::size_t length);
Scanned<double> scanDouble(const char* word, std::size_t length);
Scanned<long long> scanLong(const char* word, std::size_t length);
