#include "platform/game_rand.h"

#include <cstdint>

// glibc's additive feedback generator (its TYPE_3 state of 31 words, taps 3
// and 31): seeding fills the state with the Park-Miller sequence
// r[i] = 16807 * r[i-1] mod 2147483647 from r[0] = seed (0 counts as 1),
// then r[i] = r[i-3] + r[i-31] modulo 2^32, each draw giving r[i] >> 1; the
// first 310 draws after a seed are thrown away.
namespace {

constexpr int kWords = 31;
constexpr int kNearTap = 3;
constexpr int kDiscarded = 10 * kWords;

struct AdditiveGenerator {
    std::uint32_t r[kWords];
    int next;  // where r[i] goes: r[i-31] is there, r[i-3] three words back
};

// glibc's rand before any srand is srand(1)'s.
AdditiveGenerator makeGenerator(unsigned seed);
AdditiveGenerator generator = makeGenerator(1);

std::uint32_t step(AdditiveGenerator& g) {
    const int nearWord = (g.next + kWords - kNearTap) % kWords;
    g.r[g.next] += g.r[nearWord];
    const std::uint32_t value = g.r[g.next];
    g.next = (g.next + 1) % kWords;
    return value >> 1;
}

AdditiveGenerator makeGenerator(unsigned seed) {
    constexpr std::int64_t modulus = 2147483647;
    AdditiveGenerator g;
    // The seed is taken as a signed 32-bit word, as glibc stores it.
    std::int64_t word = static_cast<std::int32_t>(seed == 0 ? 1u : seed);
    g.r[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < kWords; ++i) {
        word = word * 16807 % modulus;
        if (word < 0) word += modulus;
        g.r[i] = static_cast<std::uint32_t>(word);
    }
    // r[31] to r[33] repeat r[0] to r[2], which already stand in their places:
    // the first sum made is r[34] = r[31] + r[3].
    g.next = kNearTap;
    for (int i = 0; i < kDiscarded; ++i) step(g);
    return g;
}

}  // namespace

void seedGameRand(unsigned seed) { generator = makeGenerator(seed); }

int gameRand() { return static_cast<int>(step(generator)); }
