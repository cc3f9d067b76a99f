#include "world/number_print.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::uint64_t million = 1000000;

// |v| * 10^6 rounded half to even, exactly, for |v| = m * 2^e with m below
// 2^24 and e in [-149, 39]: m * 10^6 stays below 2^44 and m * 2^e * 10^6
// below 2^84, both held exactly in 128 bits.
unsigned __int128 scaledMillionths(std::uint32_t m, int e) {
    if (e >= 0) return (static_cast<unsigned __int128>(m) << e) * million;
    const int k = -e;
    const std::uint64_t x = m * million;
    if (k > 45) return 0;  // x < 2^44 <= half of 2^k: rounds to 0
    const std::uint64_t q = x >> k, r = x & ((std::uint64_t{1} << k) - 1), half = std::uint64_t{1} << (k - 1);
    return q + (r > half || (r == half && (q & 1)));
}

// The digits of n; the 64-bit loop serves every value below 2^64.
template <typename U>
void appendDigits(std::string& out, U n) {
    char digits[40];
    int i = 40;
    do {
        digits[--i] = static_cast<char>('0' + static_cast<int>(n % 10));
        n /= 10;
    } while (n != 0);
    out.append(digits + i, static_cast<std::size_t>(40 - i));
}

void appendUnsigned(std::string& out, unsigned __int128 n) {
    if (n >> 64) return appendDigits(out, n);
    appendDigits(out, static_cast<std::uint64_t>(n));
}

void appendPrintf(std::string& out, const char* format, double v) {
    char text[400];  // the longest double with six decimals is 317 characters
    const int n = std::snprintf(text, sizeof text, format, v);
    if (n > 0) out.append(text, static_cast<std::size_t>(n) < sizeof text ? static_cast<std::size_t>(n) : sizeof text - 1);
}

// "whole.ffffff" written backwards, ending just before `end`; returns where
// it begins.
template <typename U>
char* fixedBefore(char* end, U whole, std::uint32_t fraction) {
    for (int i = 0; i < 6; ++i, fraction /= 10) *--end = static_cast<char>('0' + fraction % 10);
    *--end = '.';
    do {
        *--end = static_cast<char>('0' + static_cast<int>(whole % 10));
        whole /= 10;
    } while (whole != 0);
    return end;
}

}  // namespace

void appendFixed6(std::string& out, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>((bits >> 23) & 0xff);
    std::uint32_t m = bits & 0x7fffff;
    if (biased == 0xff || biased > 127 + 23 + 39) return appendPrintf(out, "%f", v);  // inf, nan, huge
    int e = -149;
    if (biased != 0) {
        m |= 0x800000;
        e = biased - 150;
    }
    const unsigned __int128 n = scaledMillionths(m, e);
    char text[64];  // a sign, 39 digits, the point and six decimals
    char* const end = text + sizeof text;
    // Every number a city holds is below 2^64 millionths, where dividing is
    // a multiplication; 128-bit division is many times slower.
    const std::uint64_t n64 = static_cast<std::uint64_t>(n);
    char* begin = n >> 64 ? fixedBefore(end, n / million, static_cast<std::uint32_t>(n % million))
                          : fixedBefore(end, n64 / million, static_cast<std::uint32_t>(n64 % million));
    if (bits >> 31) *--begin = '-';
    out.append(begin, static_cast<std::size_t>(end - begin));
}

void appendFixed6(std::string& out, double v) { appendPrintf(out, "%f", v); }

void appendInt(std::string& out, int v) {
    if (v < 0) out += '-';
    appendUnsigned(out, v < 0 ? static_cast<unsigned __int128>(-static_cast<long long>(v)) : static_cast<unsigned>(v));
}
