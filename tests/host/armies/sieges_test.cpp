// Construction, sieges, forts of ice and the wall sentences; forts
// pulverised, conquests and nations leaving the game.
#include "host/armies/sieges.h"

#include "host/armies/forts.h"
#include "tests/host/armies/armiesfix.h"
#include "world/armies/hostorder.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/scales.h"
#include "host/phases/phases.h"
#include "world/nations/kingdom.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"

using namespace armiesfix;

namespace {

// Checks the phases that build, besiege, melt, destroy and hand over forts, together with the
// removal of a nation and the blessings of thrones. The tests write the global land, fort and
// kingdom records directly, call one phase and read back the records and messages. Most of them
// turn on the difference between a province's owner and its fortowner, which part when a fort is
// under siege. Scales and army strengths are cached, so a test that changes them by hand clears
// the cache before the phase runs.
constexpr int ICEFORT = 7;

class Sieges : public Armies {
protected:
    void SetUp() override
    {
        Armies::SetUp();
        for (int f : {1, ICEFORT, FORT_RUIN}) {
            clearfort(f);
            setfortname(f, f == ICEFORT ? "Ice Keep" : f == FORT_RUIN ? "Melted Keep" : "Stone Keep");
            // Walls of 100 count as undamaged, so the wall values in WallSentences can be read as
            // percentages.
            fort[f].walldef = 100;
            // With three months to build, a progress of 2 is one month short of completion, which
            // the construction tests rely on.
            fort[f].buildtime = 3;
        }
        fort[ICEFORT].fortflags |= 1u << 19;
        fort[FORT_RUIN].fortflags |= 1u << 19;
    }
};

TEST_F(Sieges, TwoBuildersAddOneMonth)
{
    land[2].fortbuild = 1;
    const int a = army(DEF, 2, 0);
    const int b = army(DEF, 2, 0);
    order(a, ho_buildfort, 0);
    order(b, ho_buildfort, 0);
    host_construction();
    // Two builders still give 1 and not 2, and both keep their orders because the fort is not
    // finished.
    EXPECT_EQ(land[2].fortprogress, 1);
    EXPECT_EQ(land[2].fortnr, 0);
    EXPECT_EQ(com[a].hostorder, ho_buildfort);
    EXPECT_EQ(com[b].hostorder, ho_buildfort);
}

TEST_F(Sieges, CompletedFortCancelsEveryBuildOrderThere)
{
    land[2].fortbuild = 1;
    // This month's work brings progress from 2 to the full 3.
    land[2].fortprogress = 2;
    const int a = army(DEF, 2, 0);
    const int b = army(DEF, 2, 0);
    order(a, ho_buildfort, 0);
    order(b, ho_buildfort, 0);
    const int gold = kingdom[DEF].gold;
    host_construction();
    EXPECT_EQ(kingdom[DEF].gold, gold);  // nothing paid back for a finished fort
    EXPECT_EQ(land[2].fortnr, 1);
    EXPECT_EQ(land[2].fortbuild, 0);
    EXPECT_EQ(land[2].walls, gfdef(2));
    EXPECT_EQ(com[a].hostorder, ho_defend);
    EXPECT_EQ(com[b].hostorder, ho_defend);
    EXPECT_TRUE(said(DEF, "The construction of the Stone Keep in Row 2 is completed."));
}

TEST_F(Sieges, EqualStrengthsLeaveTheWallsAndBothReadRepairs)
{
    land[2].fortnr = 1;
    land[2].fortowner = ATT;  // DEF holds the land around ATT's fort
    const int full = gfdef(2);
    // Half height leaves room both ways, so a repair as well as a breach would show.
    land[2].walls = static_cast<int16_t>(full / 2);
    army(DEF, 2, 0);
    army(ATT, 2, 1);  // a captain besieging, a captain and a soldier holding the walls
    // The armies were placed just now, and the strengths compared below must include them.
    clearlandcache2(-1);
    // The rest of the test holds only for an exact tie, so a change in either strength stops it
    // here instead of failing later for a less obvious reason.
    ASSERT_EQ(siegestrength(DEF, 2, 0), countdefenders(2, nullptr));
    host_construction();
    EXPECT_EQ(land[2].walls, full / 2);
    EXPECT_TRUE(said(DEF, "The defenders of the fort in Row 2 are repairing the fort faster than we can tear it down."));
    EXPECT_TRUE(said(ATT, "We are under siege in Row 2 but we are repairing the walls faster than they are broken down."));
}

TEST_F(Sieges, WallSentences)
{
    // The values sit on both sides of the limits: 96 and 95, 86 and 85, 16 and 15, 1 and 0.
    struct row {
        int walls;
        const char *text;
    } rows[] = {
        {100, "The walls are undamaged"},  {96, "The walls are hardly damaged at all"},
        {95, "The walls are lightly damaged"}, {86, "The walls are lightly damaged"},
        {85, "The walls are moderately damaged"}, {16, "The walls are severely damaged"},
        {15, "The walls are critically damaged"}, {1, "The walls are critically damaged"}, {0, ""},
    };
    land[2].fortnr = 1;
    for (const row &r : rows) {
        SCOPED_TRACE(r.walls);
        land[2].walls = static_cast<int16_t>(r.walls);
        EXPECT_EQ(std::string(walltext(2)).substr(0, std::strlen(r.text)), r.text);
        // An empty prefix matches any sentence, so the row for fallen walls needs this exact
        // comparison.
        if (!r.text[0]) {
            EXPECT_STREQ(walltext(2), "");
        }
    }
    // The walls are still 0 from the last row, yet without a fort the answer is a phrase and not
    // an empty string.
    land[2].fortnr = 0;
    EXPECT_STREQ(walltext(2), "non existent walls");
}

TEST_F(Sieges, HotProvinceMeltsAnIceFortEveryMonth)
{
    land[2].fortnr = ICEFORT;
    land[2].scale[2] = -3;
    // The scale was written directly into the land record, and meltforts would otherwise work from
    // a cached value.
    clearscalecache(-1);
    for (int month = 1; month <= 10; month++) {
        meltforts();
        EXPECT_EQ(meltcount(2), month);
        EXPECT_EQ(land[2].fortnr, ICEFORT);
    }
    // Ten hot months only raise the count to 10; the eleventh call is the one that turns the fort
    // into the ruin.
    meltforts();
    EXPECT_EQ(land[2].fortnr, FORT_RUIN);
    EXPECT_TRUE(said(DEF, "has mostly melted away due to the prolonged heat"));
    EXPECT_TRUE(said(DEF, "The Ice Keep in Row 2 has started to melt."));
}

TEST_F(Sieges, ColdRestoresTheMeltedFort)
{
    land[2].fortnr = ICEFORT;
    setmeltcount(2, 5);
    land[2].scale[2] = 2;
    clearscalecache(-1);
    meltforts();
    // One cold month clears the whole count of 5; it does not go down step by step.
    EXPECT_EQ(meltcount(2), 0);
    EXPECT_TRUE(said(DEF, "The Ice Keep in Row 2 has fully recovered from the earlier melting."));
}

TEST_F(Sieges, PulverisedFortGivesTheProvinceToItsHolder)
{
    land[2].fortnr = 1;
    land[2].fortowner = ATT;
    fxcommon::basemon(400, "Breaker", monstats{}, 0);
    setmonattr(400, static_cast<ukey>(627), 100);
    newunit(400, DEF, 2, 0);
    fortkill();
    EXPECT_EQ(land[2].fortnr, 0);
    // The land falls to ATT, who held the fort, although DEF owned the ground and its own unit
    // brought the fort down.
    EXPECT_EQ(land[2].owner, ATT);
    EXPECT_TRUE(said(DEF, "The fortress in Row 2 has been pulverized by"));
}

TEST_F(Sieges, ConquestWithoutConvertingRazesTheTemple)
{
    land[2].fortnr = 1;
    land[2].temple = 1;
    land[2].ncomq = 2;
    land[2].nunitq = 5;
    land[2].fortbuild = 3;
    const int priest = army(ATT, 2, 0);
    com[priest].path[9] = 3;
    char text[500] = "";
    // The sentence is asked for while the temple still stands, since conquerfort sets it to 0.
    templemsg(text, sizeof text, ATT, 2, DEF);
    EXPECT_STREQ(text, "An enemy Temple was found and it was swiftly razed.\n");
    // The return value is the number of the conquering commander, here the only one ATT has in the
    // province.
    EXPECT_EQ(conquerfort(2, ATT), priest);
    EXPECT_EQ(land[2].fortowner, ATT);
    EXPECT_EQ(land[2].temple, 0);
    // Both recruitment queues and the fort under construction are dropped with the conquest.
    EXPECT_EQ(land[2].ncomq, 0);
    EXPECT_EQ(land[2].nunitq, 0);
    EXPECT_EQ(land[2].fortbuild, 0);
}

TEST_F(Sieges, RemovedHumanKeepsDominionWhileATeamMatePlays)
{
    kingdom[ATT].controller = 1;
    land[3].owner = land[3].fortowner = ATT;
    land[3].domnation = ATT;
    land[3].domstr = 4;
    const int u = newunit(runfix::mon_soldier, ATT, 3, 0);
    removenation(ATT);
    EXPECT_EQ(kingdom[ATT].controller, -2);
    EXPECT_EQ(land[3].owner, 0);
    EXPECT_EQ(land[3].fortowner, 0);
    // ALLY still plays and shares ATT's dominion, so it stays although ATT has lost its land and
    // its units.
    EXPECT_EQ(land[3].domnation, ATT);
    EXPECT_LE(unit[u].hp, 0);
    // Without the ally, the dominion fades.
    kingdom[DEF].controller = 1;
    land[4].domnation = DEF;
    land[4].domstr = 3;
    removenation(DEF);
    EXPECT_EQ(kingdom[DEF].controller, -2);
    EXPECT_EQ(land[4].domnation, -1);
    EXPECT_EQ(land[4].domstr, 0);
}

TEST_F(Sieges, ReclaimWithoutVisibleDefenders)
{
    land[2].fortnr = 1;
    land[2].fortowner = ATT;
    // No army stands in the province, so nothing keeps the fort's owner from taking back the land
    // around it.
    host_reclaim();
    EXPECT_EQ(land[2].owner, ATT);
}

// A throne's blessing: every province of the team whose fort a playing
// nation holds adds its known sites' value; the team leader's nation adds its
// own; a claim on a throne lost to another team lapses.
TEST_F(Sieges, ThroneBlessingsSumTheTeamsSitesAndClaimsLapseWithTheFort)
{
    constexpr int SHRINE = 3002, KEY = 1012;
    ASSERT_GE(setsiteattr(SHRINE, static_cast<nkey>(KEY), 2, 1), 0);
    struct held {
        int lnr, holder;
    };
    for (const held &h : {held{1, ATT}, held{2, ALLY}, held{3, DEF}}) {
        land[h.lnr].owner = land[h.lnr].fortowner = static_cast<int16_t>(h.holder);
        land[h.lnr].sites[0] = SHRINE;
        // Only sites known to the holder add their value, so each holder must be told of his.
        land[h.lnr].siteknown[h.holder][0] = 1;
    }
    dominion[ATT].attrkey[0] = 1049;  // last month's blessing, gone now
    dominion[ATT].attrval[0] = 5;
    land[1].claimed = DEF;  // DEF's claim on ATT's throne lapses
    land[3].claimed = DEF;
    throneblessings();
    EXPECT_EQ(dominion[ATT].attrkey[0], KEY);
    // ATT's province and ALLY's give 2 each, summed under the leader's number.
    EXPECT_EQ(dominion[ATT].attrval[0], 4);
    // An empty second slot shows that last month's blessing was replaced and not merely added to.
    EXPECT_EQ(dominion[ATT].attrkey[1], 0);
    EXPECT_EQ(dominion[DEF].attrkey[0], KEY);
    EXPECT_EQ(dominion[DEF].attrval[0], 2);
    EXPECT_EQ(land[1].claimed, 0);
    EXPECT_EQ(land[3].claimed, DEF);
    kingdom[ALLY].controller = 0;  // a fallen team mate's forts bless no more
    throneblessings();
    EXPECT_EQ(dominion[ATT].attrval[0], 2);
    // The site table outlives the test, so the attribute is taken out again for those that follow.
    site[SHRINE].attr[0][0] = 0;
}

}  // namespace
