// Large-page advice is only advice: whatever the size and whatever the
// container held before, the container ends up with exactly n copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/heap.h"

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

TEST(AssignOnLargePages, HoldsExactlyNCopiesAtEverySize) {
    for (size_t n : {size_t(0), size_t(1), kLargePage / 4 - 1, kLargePage / 4, 3 * kLargePage / 4 + 5}) {
        std::vector<float> floats(7, 9.5f);
        assignOnLargePages(floats, n, 0.25f);
        EXPECT_EQ(floats.size(), n);
        EXPECT_TRUE(std::all_of(floats.begin(), floats.end(), [](float f) { return f == 0.25f; })) << n;

        std::string text = "previous contents";
        assignOnLargePages(text, n * 4, '\0');
        EXPECT_EQ(text.size(), n * 4);
        EXPECT_EQ(text.find_first_not_of('\0'), std::string::npos) << n;
    }
}

}  // namespace
