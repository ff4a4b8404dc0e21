// Dedicated commanders: which new computer commanders become researchers,
// temple builders and site searchers, and when.
#include <gtest/gtest.h>

#include "ai/aiservices.h"
#include "ai/values/values.h"
#include "tests/ai/aifx.h"
#include "world/armies/commagic.h"

namespace {

using namespace aifx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];

class AiDedicate : public ::testing::Test {
protected:
    int cmdr = -1;
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        cmdr = firstcommander(N);
    }
    uint64_t marks() const { return unit[com[cmdr].unr].flags & ded_all; }
    // Every mark given over 200 draws.
    uint64_t allmarks()
    {
        uint64_t all = 0;
        for (int seed = 1; seed <= 200; seed++) {
            unit[com[cmdr].unr].flags &= ~ded_all;
            setgamernd(seed);
            ai_dedicate(cmdr);
            all |= marks();
        }
        return all;
    }
    // Marks over many draws: the first seed that marks, or 0 when none of
    // 200 does.
    uint64_t anymark()
    {
        for (int seed = 1; seed <= 200; seed++) {
            unit[com[cmdr].unr].flags &= ~ded_all;
            setgamernd(seed);
            ai_dedicate(cmdr);
            if (marks()) return marks();
        }
        return 0;
    }
};

TEST_F(AiDedicate, HumansCommandersAreNeverMarked)
{
    com[cmdr].path[9] = 3;
    com[cmdr].path[0] = 3;
    turn = 50;
    kingdom[N].controller = 1;
    EXPECT_EQ(anymark(), 0u);
    kingdom[N].controller = 2;
    EXPECT_NE(anymark(), 0u);
}

TEST_F(AiDedicate, TemplersFromTurnTwentyFourAndOneAtATime)
{
    com[cmdr].path[9] = 2;
    ASSERT_EQ(comresearch(cmdr, 0) > 1, false) << "a priest without research output";
    turn = 23;
    EXPECT_EQ(anymark(), 0u);
    turn = 24;
    EXPECT_EQ(anymark(), ded_templer);
    // While one templer lives, no second.
    const int other = newcom(NATS[0].startcom, N, CAP);
    com[other].path[9] = 2;
    const int first = cmdr;
    cmdr = other;
    EXPECT_EQ(anymark(), 0u);
    unit[com[first].unr].hp = 0;
    EXPECT_EQ(anymark(), ded_templer);
}

TEST_F(AiDedicate, SearchersFromTurnTwelve)
{
    // A mage who is not made a researcher may become a searcher.
    com[cmdr].path[1] = 3;
    turn = 11;
    EXPECT_EQ(allmarks() & ded_searcher, 0u);
    turn = 12;
    EXPECT_NE(allmarks() & ded_searcher, 0u);
}

TEST_F(AiDedicate, NoResearcherWithoutResearchOutput)
{
    // A large research bonus means nothing without research output.
    turn = 5;
    ASSERT_LE(comresearch(cmdr, 0), 1);
    EXPECT_EQ(anymark() & ded_researcher, 0u);
}

}  // namespace
