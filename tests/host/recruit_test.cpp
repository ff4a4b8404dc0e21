// The recruiting phase: what each province recruits from its queues and
// what it carries to the next month.
#include <gtest/gtest.h>

#include <algorithm>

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
    const int plain = findtype(false, 1);
    ASSERT_GT(plain, 0);
    // The fixture nation recruits no sacred troops of its own: the first
    // sacred type of the built-in data joins the front of its unit list.
    int32_t *list = natreclist[HUMAN];
    ASSERT_EQ(list[RECLISTLEN - 1], -1);
    std::copy_backward(list, list + RECLISTLEN - 1, list + RECLISTLEN);
    land[L].temple = 1;  // sacred troops are raised where a temple stands
    int holy = -1;
    for (int t = 1; t < 5000 && holy < 0; t++) {
        if (monster[t].hp <= 0 || monholycost(t) <= 0 || monrpcostfull(t, 1) <= 0) continue;
        list[0] = t;
        if (findtype(true, 0) == t) holy = t;
    }
    ASSERT_GT(holy, 0);
    queueunits({holy, plain});
    land[L].recval[rv_unitpoints] = 1000;
    land[L].recval[rv_unitres] = 1000;
    ASSERT_EQ(ghp(L), 0);  // no dominion spread: no holy points this month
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

// One holy point, a sacred unit costing two before two plain ones: the sacred
// unit waits with the point kept for it, and both plain units are raised.
TEST_F(Recruit, AShortHolyPointLetsThePlainUnitsBehindPass)
{
    const int plain = findtype(false, 1);
    ASSERT_GT(plain, 0);
    int32_t *list = natreclist[HUMAN];
    ASSERT_EQ(list[RECLISTLEN - 1], -1);
    std::copy_backward(list, list + RECLISTLEN - 1, list + RECLISTLEN);
    land[L].temple = 1;
    int holy = -1;
    for (int t = 1; t < 5000 && holy < 0; t++) {
        if (monster[t].hp <= 0 || monholycost(t) <= 0 || monrpcostfull(t, 1) <= 0) continue;
        list[0] = t;
        if (findtype(true, 0) == t) holy = t;
    }
    ASSERT_GT(holy, 0);
    // A sacred troop that asks two holy points.
    const monrec saved = monster[holy];
    setmonattr(holy, ukey::holycost, 2);
    ASSERT_EQ(monholycost(holy), 2);
    queueunits({holy, plain, plain});
    land[L].recval[rv_unitpoints] = 1000;
    land[L].recval[rv_unitres] = 1000;
    land[L].recval[rv_unitholy] = 1;
    ASSERT_EQ(ghp(L), 0);
    recruitprovince(L);
    EXPECT_EQ(count(plain), 2);
    EXPECT_EQ(count(holy), 0);
    EXPECT_EQ(land[L].nunitq, 1);
    EXPECT_EQ(land[L].unitq[0], holy);
    // The point waits for the sacred unit next month; nothing negative is carried.
    EXPECT_EQ(land[L].recval[rv_unitholy], 1);
    monster[holy] = saved;
}

// A commander waiting in the queue keeps the resources it needs; only the
// surplus reaches the units, and without one the unit queue waits a month.
TEST_F(Recruit, AnUnpaidCommanderKeepsItsResourcesAndTheUnitsGetTheSurplus)
{
    const int c = findtype(false, 1, true);
    ASSERT_GT(c, 0);
    int t = -1;
    for (int cand = 1; cand < 5000 && t < 0; cand++)
        if (monster[cand].hp > 0 && monrpcostfull(cand, 1) > 0 && monholycost(cand) == 0 &&
            monrescostfull(cand) >= 1 && monrescostfull(cand) <= 8 && slisthas(cand, L, 0, 1))
            t = cand;
    ASSERT_GT(t, 0);
    const int need = monrescostfull(c);
    const struct {
        int surplus, recruits;
    } rows[] = {{monrescostfull(t), 1}, {0, 0}};
    for (const auto &r : rows) {
        SetUp();
        landrec &x = land[L];
        x.ncomq = 1;
        x.comq[0] = int16_t(c);
        queueunits({t});
        // Commander points run short, so the commander waits; this month's
        // resources come to its need plus the surplus.
        x.recval[rv_compoints] = int16_t(-gcrp(L) - 1);
        x.recval[rv_comres] = int16_t(need + r.surplus - gr(L, HUMAN));
        x.recval[rv_unitpoints] = 1000;
        x.recval[rv_unitres] = 0;
        recruitprovince(L);
        EXPECT_EQ(x.ncomq, 1) << r.surplus;
        EXPECT_EQ(x.recval[rv_comres], need) << r.surplus;
        EXPECT_EQ(count(t), r.recruits) << r.surplus;
        EXPECT_EQ(x.nunitq, 1 - r.recruits) << r.surplus;
    }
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
