// The game's own random draws: random_below(n) gives 0 to n - 1 and every one of them.
#include <gtest/gtest.h>

#include <vector>

#include "devices/random.h"

namespace {

TEST(Random, DrawsEveryValueBelowNAndNoOther)
{
    for (int seed : {0, 1, 12345})
        for (int n : {1, 2, 3, 4, 10, 22}) {
            seed_random(static_cast<uint32_t>(seed));
            std::vector<int> seen(static_cast<size_t>(n), 0);
            // 200 draws for each possible value, 4400 for n = 22, so an even generator has
            // practically no chance of leaving one out.
            for (int i = 0; i < 200 * n; ++i) {
                const int v = random_below(n);
                // The range checks are ASSERTs because v indexes seen next; a value outside 0 to n
                // - 1 must end the test before that write.
                ASSERT_GE(v, 0) << "n " << n << ", seed " << seed;
                ASSERT_LT(v, n) << "n " << n << ", seed " << seed;
                ++seen[static_cast<size_t>(v)];
            }
            for (int v = 0; v < n; ++v)
                EXPECT_GT(seen[static_cast<size_t>(v)], 0) << v << " never drawn below " << n << ", seed " << seed;
        }
}

TEST(Random, TheSameSeedGivesTheSameDraws)
{
    seed_random(7);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(random_below(1000));
    // Drawing under another seed in between moves the generator on, so the repeat below matches
    // only if seeding resets its whole state.
    seed_random(8);
    std::vector<int> other;
    for (int i = 0; i < 50; ++i)
        other.push_back(random_below(1000));
    seed_random(7);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(random_below(1000), first[static_cast<size_t>(i)]) << "draw " << i;
    // Without this, a seed_random that reset to one fixed state whatever the seed would pass.
    EXPECT_NE(first, other);
}

}  // namespace
