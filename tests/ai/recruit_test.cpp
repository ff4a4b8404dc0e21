// Recruiting of computer nations: province defence bought point by point,
// commanders only where troops wait for them.
#include <gtest/gtest.h>

#include "ai/provinces/provquery.h"
#include "tests/ai/aifx.h"
#include "tests/world/fixture_common.h"
#include "world/tables/monster.h"

namespace {

using namespace aifx;

constexpr int N = 5;
constexpr int CAP = CAPS[0];

class AiRecruit : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        grid();
        addnation(0);
        setgamernd(3);
    }
};

TEST_F(AiRecruit, DefenceStopsAtThePopulationInTens)
{
    kingdom[N].gold = 3000;
    land[CAP].population = 5;
    land[CAP].pd = 0;
    ai_buydef(N, 15);
    EXPECT_EQ(land[CAP].pd, 5) << "bought only while below the population of 5";
}

TEST_F(AiRecruit, TheFirstDefencePointIsFree)
{
    land[CAP].pd = 0;
    land[CAP + 1].pd = 10;
    kingdom[N].gold = 1;
    ai_buydef(N, 15);
    EXPECT_EQ(land[CAP].pd, 1);
    EXPECT_EQ(kingdom[N].gold, 1);
    // Each later point costs the defence it had before.
    land[CAP].pd = 0;
    kingdom[N].gold = 20;
    ai_buydef(N, 15);
    EXPECT_EQ(land[CAP].pd, 6);
    EXPECT_EQ(kingdom[N].gold, 5);
}

TEST_F(AiRecruit, NoCommanderWithoutEnoughFreeTroops)
{
    kingdom[N].gold = 5000;
    const int free = aifreeunits(N, CAP, 0);
    ASSERT_GT(free, 0);
    ai_recruitcom(N, 1, free + 1, CAP);
    EXPECT_EQ(land[CAP].ncomq, 0);
    // Undead do not count.
    fxcommon::basemon(4970, "Drill Dead", monstats{}, mf_undead);
    for (int k = 0; k < 3; k++) unitof(4970, N, CAP);
    EXPECT_EQ(aifreeunits(N, CAP, 0), free);
    EXPECT_EQ(aifreeunits(N, CAP, 1), free + 3);
    ai_recruitcom(N, 1, free + 1, CAP);
    EXPECT_EQ(land[CAP].ncomq, 0);
}

}  // namespace
