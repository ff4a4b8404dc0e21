// The recruiting phase: what each province recruits from its queues and
// what it carries to the next month.
#include <gtest/gtest.h>

#include "ai/aiservices.h"
#include "host/nations/recruit.h"
#include "tests/host/scenario.h"
#include "world/provinces/income.h"
#include "world/provinces/recruit.h"
#include "world/provinces/recvals.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/moncost.h"
#include "world/nations/nation.h"
#include "world/units/unitattr.h"

using namespace scen;

namespace {

constexpr int L = 1;  // HUMAN's capital

class Recruit : public ::testing::Test {
protected:
    void SetUp() override
    {
        buildworld();
        land[L].population = 20000;
        land[L].unrest = 0;
    }
    // The first type from `from` on with the wanted traits.
    // Only types the province may recruit stay in its queues.
    static int findtype(bool holy, int minres, bool commander = false)
    {
        for (int t = 1; t < 5000; t++) {
            if (monster[t].hp < 1 || monrpcostfull(t, 1) < 1) continue;
            if (!slisthas(t, L, commander, !commander)) continue;
            if ((monholycost(t) > 0) != holy) continue;
            if (monrescostfull(t) < minres) continue;
            return t;
        }
        return -1;
    }
    void queueunits(std::initializer_list<int> types)
    {
        landrec &x = land[L];
        x.nunitq = 0;
        for (int t : types) {
            x.unitq[x.nunitq] = int16_t(t);
            x.unitqval[x.nunitq] = 10;
            x.nunitq++;
        }
    }
    int count(int t)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            n += unit[u].hp > 0 && unit[u].mnr == t && unit[u].owner == HUMAN && unit[u].lnr == L;
        return n;
    }
};

TEST_F(Recruit, UnrestOfAHundredRecruitsNothingAndKeepsTheCarriedAmounts)
{
    const int t = findtype(false, 1);
    ASSERT_GT(t, 0);
    queueunits({t, t});
    const int c = findtype(false, 0, true);
    ASSERT_GT(c, 0);
    land[L].ncomq = 1;
    land[L].comq[0] = int16_t(c);
    land[L].unrest = 100;
    for (int i = 0; i < 6; i++) land[L].recval[i] = int16_t(3 + i);
    int16_t before[6];
    std::copy(land[L].recval, land[L].recval + 6, before);
    recruitprovince(L);
    EXPECT_EQ(land[L].nunitq, 2);
    EXPECT_EQ(land[L].ncomq, 1);
    EXPECT_EQ(count(t), 0);
    for (int i = 0; i < 6; i++) EXPECT_EQ(land[L].recval[i], before[i]) << i;
}

TEST_F(Recruit, AMonthlyLimitOfTwo)
{
    const int t = findtype(false, 1);
    ASSERT_GT(t, 0);
    setmonattr(t, ukey::reclimit, 2);
    queueunits({t, t, t, t});
    land[L].recval[rv_unitpoints] = 1000;
    land[L].recval[rv_unitres] = 1000;
    recruitprovince(L);
    EXPECT_EQ(count(t), 2);
    EXPECT_EQ(land[L].nunitq, 2);
    setmonattr(t, ukey::reclimit, 0);
}

TEST_F(Recruit, AnUnpaidHolyUnitLetsTheOthersPassButAShortUnitStops)
{
    const int holy = findtype(true, 0);
    const int plain = findtype(false, 1);
    if (holy < 0) GTEST_SKIP() << "no holy unit recruitable in the fixture";
    ASSERT_GT(plain, 0);
    queueunits({holy, plain});
    land[L].recval[rv_unitpoints] = 1000;
    land[L].recval[rv_unitres] = 1000;
    land[L].temple = 0;  // no holy points this month
    ASSERT_EQ(ghp(L), 0);
    recruitprovince(L);
    EXPECT_EQ(count(plain), 1);
    EXPECT_EQ(count(holy), 0);
    EXPECT_EQ(land[L].unitq[0], holy);
    // A unit short of resources holds the queue.
    const int dear = findtype(false, 15);
    ASSERT_GT(dear, 0);
    SetUp();
    queueunits({dear, plain});
    land[L].recval[rv_unitres] = 0;
    land[L].population = 0;
    recruitprovince(L);
    EXPECT_EQ(count(plain), 0);
    EXPECT_EQ(land[L].nunitq, 2);
}

TEST_F(Recruit, AComputerOfLevelOneGetsSeventyPercentOfCommanderPointsOnly)
{
    land[L].owner = land[L].fortowner = COMP;
    kingdom[COMP].aiset[0] = 1;
    land[L].ncomq = 1;
    land[L].comq[0] = 9999;  // never affordable: the carried amounts show the month
    const int c = findtype(false, 0, true);
    ASSERT_GT(c, 0);
    land[L].comq[0] = int16_t(c);
    land[L].recval[rv_compoints] = -10000;  // nothing recruited, all carried
    recruitprovince(L);
    EXPECT_EQ(land[L].recval[rv_compoints], -10000 + 70 * gcrp(L) / 100);
}

}  // namespace
