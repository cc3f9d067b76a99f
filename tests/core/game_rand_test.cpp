// The game's generator is the one its demos were recorded with: on Linux it
// gives glibc's rand() number for number, and glibc's known first numbers
// wherever it is built (the browser's C library has a generator of its own).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/game_rand.h"

namespace {

// Seeds a game may meet: 0 (taken as 1), small ones, calendar seconds, and
// the ones glibc stores as negative words.
const unsigned kSeeds[] = {0u, 1u, 2u, 42u, 12345u, 1700000000u, 2147483647u, 2147483648u, 3000000000u, 4294967295u};

TEST(GameRand, GivesTheCLibrarysSequenceForEverySeed) {
    for (unsigned seed : kSeeds) {
        std::srand(seed);
        seedGameRand(seed);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(gameRand(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}

// glibc's first draws after a seed, written down: the same in a build whose
// C library is not glibc, and after any draws made before the seed.
struct KnownDraws {
    const char* name;
    unsigned seed;
    int draws[3];
};

class GameRandKnown : public ::testing::TestWithParam<KnownDraws> {};

TEST_P(GameRandKnown, GivesGlibcsFirstNumbers) {
    const KnownDraws& c = GetParam();
    seedGameRand(c.seed);
    for (int expected : c.draws) EXPECT_EQ(gameRand(), expected) << "seed " << c.seed;
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameRandKnown, ::testing::Values(
    KnownDraws{"Zero", 0u, {1804289383, 846930886, 1681692777}},
    KnownDraws{"One", 1u, {1804289383, 846930886, 1681692777}},
    KnownDraws{"Two", 2u, {1505335290, 1738766719, 190686788}},
    KnownDraws{"TwoToThe31", 2147483648u, {1336741213, 1210407648, 1447044896}},
    KnownDraws{"Largest", 4294967295u, {254925627, 1205188300, 366127624}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
