#include "world/number_scan.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// A plain decimal: an optional sign, digits with at most one point among
// them, and nothing after. Digits are gathered into an integer while they fit.
struct PlainDecimal {
    bool plain = false;
    bool negative = false;
    std::uint64_t digits = 0;
    int fractionDigits = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

PlainDecimal readPlain(const char* p, const char* end, bool pointAllowed) {
    PlainDecimal d;
    if (p < end && (*p == '+' || *p == '-')) d.negative = *p++ == '-';
    int count = 0;
    bool point = false;
    for (; p < end; ++p) {
        if (isDigit(*p)) {
            if (++count > 19) return PlainDecimal();  // may not fit 64 bits
            d.digits = d.digits * 10 + static_cast<std::uint64_t>(*p - '0');
            if (point) ++d.fractionDigits;
        } else if (*p == '.' && pointAllowed && !point) {
            point = true;
        } else {
            return PlainDecimal();  // an exponent, a hex prefix, text or a second point
        }
    }
    d.plain = count > 0;
    return d;
}

// Powers of ten held exactly by a double.
const double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t maxExactDigits = std::uint64_t(1) << 53;

// With the digits and the power of ten both exact in a double, one division
// rounds the exact quotient once: the value strtod gives.
bool exactQuotient(const PlainDecimal& d, double& out) {
    if (!d.plain || d.digits > maxExactDigits || d.fractionDigits > 22) return false;
    double v = static_cast<double>(d.digits) / exactPowersOfTen[d.fractionDigits];
    out = d.negative ? -v : v;
    return true;
}

// Rounding the double quotient to float rounds the exact quotient the same
// way unless the double landed exactly halfway between two floats: every such
// halfway point is a double, so the double rounding cannot cross one. The
// quotients here are zero or normal floats (1e-22 up to 2^53).
bool safeToNarrow(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const std::uint64_t dropped = (std::uint64_t(1) << 29) - 1;  // fraction bits a float lacks
    return (bits & dropped) != (std::uint64_t(1) << 28);
}

// The C library on a NUL-terminated copy of the word.
template <typename T, typename Convert>
Scanned<T> byLibrary(const char* word, std::size_t length, Convert convert) {
    char copy[maxNumberWord + 1];
    if (length > maxNumberWord) length = maxNumberWord;
    std::memcpy(copy, word, length);
    copy[length] = '\0';
    char* end = copy;
    Scanned<T> s;
    s.value = convert(copy, &end);
    s.used = static_cast<std::size_t>(end - copy);
    return s;
}

}  // namespace

Scanned<float> scanFloat(const char* word, std::size_t length) {
    double v;
    if (exactQuotient(readPlain(word, word + length, true), v) && safeToNarrow(v))
        return Scanned<float>{length, static_cast<float>(v)};
    return byLibrary<float>(word, length, [](const char* s, char** end) { return std::strtof(s, end); });
}

Scanned<double> scanDouble(const char* word, std::size_t length) {
    double v;
    if (exactQuotient(readPlain(word, word + length, true), v)) return Scanned<double>{length, v};
    return byLibrary<double>(word, length, [](const char* s, char** end) { return std::strtod(s, end); });
}

Scanned<long long> scanLong(const char* word, std::size_t length) {
    PlainDecimal d = readPlain(word, word + length, false);
    if (d.plain && d.digits <= 999999999999999999u) {  // 18 digits: well inside a long long
        long long v = static_cast<long long>(d.digits);
        return Scanned<long long>{length, d.negative ? -v : v};
    }
    return byLibrary<long long>(word, length, [](const char* s, char** end) { return std::strtoll(s, end, 10); });
}
