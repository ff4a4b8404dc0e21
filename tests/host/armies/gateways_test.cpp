// Gateways, the automatic search and raids caught at the border.
#include "host/armies/gateways.h"

#include "host/armies/movement.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/hostorder.h"
#include "world/provinces/sites.h"
#include "world/units/unitattr.h"

using namespace armiesfix;

namespace {

class Gateways : public Armies {
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the loop has the last word on the owners. The raid
        // tests then hand province 2 to DEF.
        Armies::SetUp();
        for (int l = 1; l <= ROW; l++) land[l].owner = land[l].fortowner = ATT;
    }
    // A mage of Fire alone: the captain's type may have paths of its own
    // when the game's data is loaded, and those would find more to search.
    static void searcher(int c, int level)
    {
        // The loop goes by reference and so clears the commander's own record. It must come before
        // the level is set, or it would wipe it.
        for (uint8_t &p : com[c].path) p = 0;
        com[c].path[0] = static_cast<uint8_t>(level);
    }
};

TEST_F(Gateways, GatewayWithoutNumberKeepsTheOrder)
{
    // A blank record carries no gateway number, so there is no exit to match and the commander
    // stays.
    site[3100] = siterec{};
    land[2].sites[0] = 3100;
    const int c = army(ATT, 2, 0);
    order(c, ho_entergateway, 0);
    gatemove();
    EXPECT_EQ(com[c].hostorder, ho_entergateway);
    EXPECT_EQ(where(c), 2);
}

TEST_F(Gateways, GatewayLeadsToItsExit)
{
    site[3100] = siterec{};
    // The entrance has 651 and the exit 652, both with the value 4, and that shared value joins
    // them: from site 3100 in province 2 to site 3101 in province 5.
    site[3100].attr[0][0] = 651;
    site[3100].attr[0][1] = 4;
    site[3101] = siterec{};
    site[3101].attr[0][0] = 652;
    site[3101].attr[0][1] = 4;
    land[2].sites[0] = 3100;
    land[5].sites[1] = 3101;
    const int c = army(ATT, 2, 2);
    order(c, ho_entergateway, 0);
    gatemove();
    EXPECT_EQ(com[c].hostorder, ho_defend);
    EXPECT_EQ(where(c), 5);
    // The site table outlives the test, so the pair is blanked for the tests that follow.
    site[3100] = site[3101] = siterec{};
}

TEST_F(Gateways, SearchedOutProvinceEndsTheAutoSearch)
{
    const int c = army(ATT, 3, 0);
    searcher(c, 2);
    // Path 0 is already searched to 4 in each province, above the searcher's level 2, so nothing
    // is left for him.
    for (int l = 1; l <= ROW; l++) land[l].searched[ATT][0] = 4;
    order(c, ho_autosearch, 0);
    preautosearch();
    EXPECT_EQ(com[c].hostorder, ho_defend);
    EXPECT_EQ(getunitfx(com[c].unr, static_cast<ukey>(fx_autosearched)), 0);
    postautosearch();
    EXPECT_EQ(com[c].hostorder, ho_defend);
}

TEST_F(Gateways, SecondAutoSearcherMovesOn)
{
    const int a = army(ATT, 3, 0);
    const int b = army(ATT, 3, 0);
    searcher(a, 2);
    searcher(b, 2);
    order(a, ho_autosearch, 0);
    order(b, ho_autosearch, 0);
    preautosearch();
    EXPECT_EQ(com[a].hostorder, ho_search);
    // The first commander has taken province 3, so the second must get another target.
    EXPECT_EQ(com[b].hostorder, ho_move);
    EXPECT_NE(com[b].orderarg[0], 3);
    EXPECT_EQ(getunitfx(com[b].unr, static_cast<ukey>(fx_autosearched)), 1);
    // After the month the search goes on.
    postautosearch();
    EXPECT_EQ(com[a].hostorder, ho_autosearch);
    EXPECT_EQ(getunitfx(com[a].unr, static_cast<ukey>(fx_autosearched)), 0);
}

TEST_F(Gateways, RaidIsCaughtByTheDefenceAlone)
{
    land[2].owner = land[2].fortowner = DEF;
    land[2].pd = 10;
    const int r = army(ATT, 1, 3);
    interceptraid(r, 2);
    EXPECT_TRUE(said(ATT, "raiding party was intercepted by an enemy force and combat ensued."));
    EXPECT_TRUE(said(DEF, "Patrolling forces in Row 2 intercepted a raiding party and combat ensued."));
    // A raid's battle is counted at index 0, not under province 2.
    EXPECT_EQ(provbattles[0], 1);
    // A raider slain in the fight may already have left the commander table.
    const int ru = com[r].unr;
    // The test for a negative ru comes first, so unit is not indexed with it.
    EXPECT_TRUE(ru < 0 || unit[ru].hp <= 0 || where(r) == 1);
    for (int u = 0; u <= highestunit; u++) EXPECT_FALSE(unit[u].hp > 0 && unit[u].lnr == 0) << u;
}

TEST_F(Gateways, RaidWithNoOneToCatchItPasses)
{
    land[2].owner = land[2].fortowner = DEF;
    // Without defence or an army here, nothing can intercept; pd was 10 in the test above.
    land[2].pd = 0;
    const int r = army(ATT, 1, 3);
    interceptraid(r, 2);
    EXPECT_FALSE(said(ATT, "intercepted"));
    EXPECT_EQ(provbattles[0], 0);
}

}  // namespace
