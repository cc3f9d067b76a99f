// Deterministic maths for the asset generator: sine, cosine and exponential
// built only from IEEE add, multiply and divide, and a small seeded PRNG, so
// that the generated assets are the same bytes on every machine and libm.
#pragma once
#include <cmath>
#include <cstdint>

namespace assets {

constexpr double kPi = 3.14159265358979323846;

// Sine by reduction to [-pi, pi] and a Taylor series to x^25.
inline double dsin(double x) {
    const double twoPi = 2.0 * kPi;
    x -= twoPi * std::floor(x / twoPi + 0.5);
    const double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 12; ++n) {
        term = -term * x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

inline double dcos(double x) { return dsin(x + kPi / 2.0); }

// e^x by splitting off whole powers of two (exact through ldexp).
inline double dexp(double x) {
    if (x < -700.0) return 0.0;
    const double ln2 = 0.69314718055994530942;
    const double k = std::floor(x / ln2 + 0.5);
    const double r = x - k * ln2;
    double term = 1.0, sum = 1.0;
    for (int n = 1; n <= 14; ++n) {
        term = term * r / double(n);
        sum += term;
    }
    return std::ldexp(sum, int(k));
}

inline double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// Linear step from 0 at a to 1 at b, smoothed.
inline double smooth(double a, double b, double v) {
    const double t = clamp01((v - a) / (b - a));
    return t * t * (3.0 - 2.0 * t);
}

// Integer hash used for lattice noise and per-object variation.
inline uint32_t hash3(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// xorshift32 generator with a fixed seed per asset.
struct Rng {
    uint32_t state;
};

inline uint32_t nextU32(Rng& r) {
    uint32_t x = r.state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    r.state = x;
    return x;
}

// Uniform in [0, 1).
inline double uniform(Rng& r) { return double(nextU32(r) >> 8) / 16777216.0; }

// Uniform in [lo, hi).
inline double uniform(Rng& r, double lo, double hi) { return lo + (hi - lo) * uniform(r); }

}  // namespace assets
