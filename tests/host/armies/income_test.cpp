// Income and unrest, pillage, patrols, blood hunts and relinquishing.
#include "host/armies/income.h"

#include "host/armies/movement.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/hostorder.h"
#include "world/provinces/scales.h"

using namespace armiesfix;

namespace {

// Runs single phases of the host's month on a small row of provinces and checks what they leave in
// the land records, the commanders' orders and the nations' messages. A test writes the land
// first, places commanders with army, gives them orders and then calls the phase under test. All
// of this is shared global state, so a phase that is run twice in one test starts from what the
// first run left behind.
class Income : public Armies {};

TEST_F(Income, IndependentProvinceLosesTwoUnrestAndNothingElse)
{
    struct row {
        int unrest, pop, pd, want;
    } rows[] = {{10, 500, 50, 8}, {10, 5, 90, 5}, {1, 500, 0, 0}, {600, 1000, 0, 500}};
    // From 10 two are lost and 8 stay; with 5 people the same 8 is cut to 5; 1 stops at 0 rather
    // than going to -1; 600 is cut to a ceiling of 500 although 1000 people live there.
    for (const row &r : rows) {
        SCOPED_TRACE(r.unrest);
        landrec &x = land[2];
        x.owner = x.fortowner = 0;
        x.unrest = static_cast<int16_t>(r.unrest);
        x.population = static_cast<int16_t>(r.pop);
        x.pd = static_cast<uint8_t>(r.pd);
        // A strong foreign dominion and an extreme scale are set so that any effect they had on
        // land without an owner would show as a wrong unrest.
        x.domnation = DEF;
        x.domstr = 9;
        x.scale[1] = -5;
        clearscalecache(2);
        h_inc();
        EXPECT_EQ(x.unrest, r.want);
    }
}

TEST_F(Income, UnrestAbovePopulationIsCut)
{
    land[3].unrest = 400;
    land[3].population = 30;
    h_inc();
    // Only the upper bound is checked, so the test does not depend on what else changes unrest
    // during the phase.
    EXPECT_LE(land[3].unrest, 30);
}

TEST_F(Income, PatrolArrivingThisMonthCountsOnlyAfterItsMarkerIsCleared)
{
    land[1].owner = land[1].fortowner = DEF;
    const int c = army(DEF, 2, 5);
    order(c, ho_movepatrol, 1);
    moveunits();
    ASSERT_EQ(where(c), 1);
    ASSERT_EQ(com[c].hostorder, ho_patrol);
    // The 666 marks a patrol that arrived this month. While it stands, destealthstr passes the
    // commander over; h_inc resets it to 0 and he counts from then on.
    ASSERT_EQ(com[c].orderarg[0], 666);
    EXPECT_EQ(destealthstr(1, 0, nullptr), 0);
    EXPECT_EQ(patrollerfound, 0);
    h_inc();
    EXPECT_EQ(com[c].orderarg[0], 0);
    EXPECT_GT(destealthstr(1, 0, nullptr), 0);
    EXPECT_EQ(patrollerfound, 1);
}

TEST_F(Income, RaiderThenPillagerInOneMonth)
{
    land[2].population = 150;
    const int r = army(ATT, 2, 20);
    const int p = army(ATT, 2, 20);
    // The argument tells the two apart: 777 is a raider, who pillages once and falls back to
    // defending, while 0 is a standing order that survives the phase.
    order(r, ho_pillage, 777);
    order(p, ho_pillage, 0);
    host_pillage();
    EXPECT_EQ(com[r].hostorder, ho_defend);
    EXPECT_EQ(com[p].hostorder, ho_pillage);
    std::string mine = std::string(com[p].name) + " has pillaged in Row 2.";
    EXPECT_TRUE(said(ATT, mine)) << mine;
}

TEST_F(Income, EnemyFortStopsThePillage)
{
    land[2].fortnr = 1;
    const int p = army(ATT, 2, 20);
    order(p, ho_pillage, 0);
    host_pillage();
    EXPECT_TRUE(said(ATT, "but failed due to an enemy fort being present."));
}

TEST_F(Income, FullBloodHunterLetsTheSlavesGo)
{
    land[2].owner = land[2].fortowner = ATT;
    land[2].population = 5000;
    land[2].unrest = 0;
    const int h = army(ATT, 2, 0);
    com[h].path[8] = 5;
    // Gems of another kind use up the same carrying room, so with 40 of them none is left for
    // slaves in gems[8].
    com[h].gems[0] = 40;
    order(h, ho_bloodhunt, 0);
    host_bloodhunt();
    EXPECT_EQ(com[h].gems[8], 0);
    EXPECT_TRUE(said(ATT, "did not find any suitable blood slaves in Row 2."));
    EXPECT_TRUE(said(ATT, "1 of the blood hunters found good blood slaves but couldn't handle any more magic resources "
                          "and had to let them go."));
}

// Each province's hunters are those its owner ordered to hunt there, met
// in commander order among others that stand beside them, hunt elsewhere or
// serve another nation.
TEST_F(Income, BloodHuntersAreCountedByTheProvinceTheyHuntIn)
{
    for (int l : {2, 3}) {
        land[l].owner = land[l].fortowner = ATT;
        land[l].population = 5000;
        land[l].unrest = 0;
    }
    const int first = army(ATT, 2, 0);
    army(ATT, 2, 0);  // stands beside them, not hunting
    const int far = army(ATT, 3, 0);
    const int foreign = army(DEF, 2, 0);
    const int second = army(ATT, 2, 0);
    for (int c : {first, far, foreign, second}) order(c, ho_bloodhunt, 0);
    host_bloodhunt();
    // Either outcome of the hunt is accepted, because the number is what matters: first and second
    // make 2, without the idle commander, the one in province 3 or the foreigner.
    EXPECT_TRUE(said(ATT, "Our 2 blood hunters did not capture any blood slaves in Row 2.") ||
                said(ATT, "2 blood hunters have captured"));
    EXPECT_TRUE(said(ATT, std::string(com[far].name) + " did not find any suitable blood slaves in Row 3.") ||
                said(ATT, std::string(com[far].name) + " has captured"));
    EXPECT_TRUE(texts(DEF).empty()) << "a hunter in another nation's province finds nothing to hunt";
}

TEST_F(Income, RelinquishNeedsAVisibleAlly)
{
    land[2].owner = land[2].fortowner = ATT;
    const int g = army(ATT, 2, 0);
    const int s = army(ALLY, 2, 0);
    order(g, ho_relinquish, 0);
    order(s, ho_hide, 0);
    host_relinquish();
    EXPECT_EQ(land[2].owner, ATT);
    EXPECT_TRUE(said(ATT, "The relinquishment of Row 2 failed due to no allied commander being present there."));
    // The order is given again so that the second run does not rest on what the failed one left of
    // it.
    order(g, ho_relinquish, 0);
    order(s, ho_defend, 0);
    land[2].pd = 10;
    host_relinquish();
    EXPECT_EQ(land[2].owner, ALLY);
    EXPECT_EQ(land[2].fortowner, ALLY);
    EXPECT_EQ(land[2].pd, 8);
    EXPECT_TRUE(said(ALLY, "Row 2 has been relinquished to you."));
}

}  // namespace
