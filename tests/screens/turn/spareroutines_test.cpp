// The turn screen's spare routines: forgetting the undo of resets, the
// recruitment queues put back as saved and charged again, the cap on
// province defence, and the direction of a vector.
#include <gtest/gtest.h>

#include "orders/rho.h"
#include "world/armies/hostorder.h"
#include "screens/turn/spareroutines.h"
#include "tests/orders/ofx.h"
#include "world/nations/nation.h"

using namespace ofx;

namespace spareroutinestest {

class SpareRoutines : public OrderWorld {
protected:
    // The reset history and the unit and commander rows are globals that outlive a test, so what
    // one test leaves there must not reach the next.
    void TearDown() override
    {
        clearrhostack();
        fxcommon::clearfixturerows(MAXUNITS, MAXCOMS);
        OrderWorld::TearDown();
        // The nations the small world put in play leave with it.
        clearworld(1);
    }
};

TEST_F(SpareRoutines, ForgettingTheResetsStartsTheHistoryAgain)
{
    mkmage(1, home);
    com[mage].hostorder = ho_research;
    // These resets take the mage from research to defend and give the history something to forget.
    ASSERT_EQ(rho(mage), 1);
    ASSERT_EQ(rho(mage), 1);
    forgetreapply();
    EXPECT_EQ(rhostack.top, -1);
    // The next reset is kept at the bottom, over the forgotten ones.
    com[1].hostorder = ho_patrol;
    ASSERT_EQ(rho(1), 1);
    EXPECT_EQ(rhostack.top, 0);
    // The history now holds only commander 1's patrol, so asking for the mage's orders finds
    // nothing to put back and must leave commander 1 alone too.
    reapplyorders(mage);
    EXPECT_EQ(com[mage].hostorder, ho_defend) << "his research was forgotten";
    EXPECT_EQ(com[1].hostorder, ho_defend);
}

TEST_F(SpareRoutines, SavedQueuesComeBackAndArePaidAgain)
{
    landrec &l = land[home];
    l.ncomq2 = 2, l.comq2[0] = mon_mage, l.comq2val[0] = 50, l.comq2[1] = mon_mage, l.comq2val[1] = 40;
    l.nunitq2 = 2, l.unitq2[0] = mon_soldier, l.unitq2val[0] = -10, l.unitq2[1] = mon_soldier, l.unitq2val[1] = 10;
    for (int i = 0; i < 6; i++) l.recval2[i] = static_cast<int16_t>(i + 1);
    // With the live queues empty, the counts of 2 below can only come from the saved lists.
    l.ncomq = 0, l.nunitq = 0;
    const int gold = kingdom[nat_a].gold;
    restorelandlists(home);
    EXPECT_EQ(l.ncomq, 2);
    EXPECT_EQ(l.nunitq, 2);
    EXPECT_EQ(l.comq[1], mon_mage);
    EXPECT_EQ(l.unitqval[0], -10);
    EXPECT_EQ(l.recval[5], 6);
    // Commanders cost 50 + 40 = 90 and units 10 + 10 = 20, so 110 gold goes. Summed with their
    // signs, -10 and 10 would cancel and only 90 be charged.
    EXPECT_EQ(kingdom[nat_a].gold, gold - 90 - 20) << "the units' amounts count as positive";
    // Province numbers just outside the table: the calls need only return.
    restorelandlists(-1);
    restorelandlists(MAXLAND);
}

TEST_F(SpareRoutines, DefenceCap)
{
    struct capcase {
        const char *what;
        bool undead;
        int fort, population;
        int cap;
    } cases[] = {
        {"a plain nation: the people", false, fort_tower, 60, 60},
        {"a plain nation never past 100", false, fort_tower, 900, 100},
        {"an undead defender's fort: 100", true, fort_tower, 0, 100},
        {"an undead defender without fort: the people", true, 0, 40, 40},
        {"an undead defender in an empty province: 1", true, 0, 0, 1},
        {"a plain nation in an empty province: 0", false, 0, 0, 0},
    };
    for (const capcase &k : cases) {
        SCOPED_TRACE(k.what);
        // The value beside the key is 1 in every row, so the key alone tells the undead rows from
        // the plain ones.
        nation[nat_a].attrkey[0] = k.undead ? 290 : 0;
        nation[nat_a].attrval[0] = 1;
        nation[nat_a].attrkey[1] = 0;
        land[home].fortnr = static_cast<uint8_t>(k.fort);
        land[home].population = static_cast<int16_t>(k.population);
        EXPECT_EQ(provdefcap(nat_a, home), k.cap);
    }
    nation[nat_a].attrkey[0] = 0;
}

TEST_F(SpareRoutines, DirectionInWholeDegrees)
{
    struct anglecase {
        // Degrees run from positive x towards positive y and on past 180 instead of turning
        // negative: (-3, -3) lies 45 beyond 180, so 225. Length does not count, and the null
        // vector gives 0.
        int dx, dy, deg;
    } cases[] = {{1, 0, 0}, {0, 1, 90}, {-1, 0, 180}, {0, -1, 270}, {1, 1, 45}, {0, 0, 0}, {-3, -3, 225}};
    for (const anglecase &k : cases) EXPECT_EQ(angledeg(k.dx, k.dy), k.deg) << k.dx << " " << k.dy;
}

}  // namespace spareroutinestest
