#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "runtime/rng.h"
#include "runtime/seam.h"

namespace {

std::vector<int> draws(int seed, int n, int count)
{
    setgamernd(seed);
    std::vector<int> out;
    for (int k = 0; k < count; k++)
        out.push_back(rndn(n));
    return out;
}

}  // namespace

// The table is the classic degree-31 additive feedback sequence from seed 1;
// rebuilt here step by step at run time and compared entry by entry.
TEST(Randtab, EveryEntryFollowsTheFeedbackRule)
{
    std::vector<int64_t> r(844);
    r[0] = 1;
    for (int i = 1; i < 31; i++)
        r[i] = (16807 * r[i - 1]) % 2147483647;
    for (int i = 31; i < 34; i++)
        r[i] = r[i - 31];
    for (int i = 34; i < 844; i++)
        r[i] = (r[i - 31] + r[i - 3]) % 4294967296LL;
    for (int k = 0; k < 500; k++) {
        ASSERT_EQ(randtab[k], (uint32_t)(r[k + 344] >> 1)) << "entry " << k;
        ASSERT_LE(randtab[k], 0x7fffffffu);
    }
    EXPECT_EQ(randtab[0], 1804289383u);
    EXPECT_EQ(randtab[1], 846930886u);
    EXPECT_EQ(randtab[2], 1681692777u);
}

TEST(GameRnd, GoldenSequences)
{
    EXPECT_EQ(draws(0, 100, 10), (std::vector<int>{31, 34, 77, 63, 93, 7, 34, 92, 73, 21}));
    EXPECT_EQ(draws(12345, 1000, 10), (std::vector<int>{232, 966, 857, 318, 530, 585, 158, 296, 524, 821}));
}
