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
    if (bits >> 31) out += '-';
    appendUnsigned(out, n / million);
    out += '.';
    const std::uint32_t fraction = static_cast<std::uint32_t>(n % million);
    char six[6];
    for (int i = 5, f = static_cast<int>(fraction); i >= 0; --i, f /= 10) six[i] = static_cast<char>('0' + f % 10);
    out.append(six, 6);
}

void appendFixed6(std::string& out, double v) { appendPrintf(out, "%f", v); }

void appendInt(std::string& out, int v) {
    if (v < 0) out += '-';
    appendUnsigned(out, v < 0 ? static_cast<unsigned __int128>(-static_cast<long long>(v)) : static_cast<unsigned>(v));
}
