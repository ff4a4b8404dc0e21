// The month's battles, drowning, the retreat of routed units, lone units in
// hostile land and the aftermath's clamps, on the row of provinces.
#include "host/armies/battles.h"

#include <map>
#include <string>
#include <vector>

#include "host/hostbattle.h"
#include "tests/host/armies/armiesfix.h"
#include "tests/world/fixture_common.h"
#include "world/armies/hostorder.h"
#include "world/provinces/terrain.h"
#include "world/tables/monster.h"
#include "world/units/unitindex.h"

using namespace armiesfix;

namespace {

class Battles : public Armies {
protected:
    void TearDown() override
    {
        provincebattle = host_battle;
        Armies::TearDown();
    }
};

std::map<std::pair<int, int>, int> calls;
int fought = 0;  // 1: every call reports a battle

int countingbattle(int lnr, int mode, int, int)
{
    calls[{lnr, mode}]++;
    return fought;
}

TEST_F(Battles, QuietProvincesCostOneCallPerMode)
{
    land[2].fortnr = 1;
    calls.clear();
    fought = 0;
    provincebattle = countingbattle;
    resolveallbattles();
    for (int l : {1, 2, 3, GODLAND}) {
        SCOPED_TRACE(l);
        EXPECT_EQ((calls[{l, 2}]), 1);
        EXPECT_EQ((calls[{l, 0}]), 1);
        EXPECT_EQ((calls[{l, 1}]), l == 2 ? 1 : 0);
    }
}

// The month's battles count each side's commanders from the province's
// units: over armies with and without leaders, a second army of the same
// nation elsewhere and a dead commander, the month ends as with the walk of
// every commander.
TEST_F(Battles, CommandersCountedFromTheProvinceFightAsCountedOverAll)
{
    struct after {
        std::vector<int> hp, lnr;
        std::vector<std::string> att, def;
    };
    auto month = [this](bool plain) {
        TearDown();
        SetUp();
        army(ATT, 2, 6);
        army(ATT, 2, 4);
        army(DEF, 2, 5);
        unit[com[army(DEF, 2, 0)].unr].hp = 0;  // fell last month
        army(DEF, 4, 3);
        army(ATT, 5, 2);
        // Leaderless bands of the attacker in the defender's land disperse.
        const int lost = army(ATT, 4, 3);
        unit[com[lost].unr].lnr = 1;
        countcomsplain = plain ? 1 : 0;
        resolveallbattles();
        countcomsplain = 0;
        after a;
        for (int u = 0; u <= highestunit; u++) {
            a.hp.push_back(unit[u].hp);
            a.lnr.push_back(unit[u].lnr);
        }
        a.att = texts(ATT);
        a.def = texts(DEF);
        return a;
    };
    const after plain = month(true), counted = month(false);
    EXPECT_EQ(counted.hp, plain.hp);
    EXPECT_EQ(counted.lnr, plain.lnr);
    EXPECT_EQ(counted.att, plain.att);
    EXPECT_EQ(counted.def, plain.def);
    EXPECT_GT(provbattles[2], 0) << "a battle was fought";
    EXPECT_FALSE(plain.att.empty());
}

// Leaderless bands that scatter leave the world as on the plain road: over
// bands whose commander stands elsewhere, one whose squad empties, a rider
// and his horse among them and a battle beside them, every unit's life,
// place and squad, every commander's squads and both nations' reports come
// out the same, and the units by place still stand as the table has them.
TEST_F(Battles, ScatteringBandsEndTheMonthAsOnThePlainRoad)
{
    struct after {
        std::vector<int> hp, lnr, squad, slots;
        std::vector<std::string> att, def;
        int faults = 0;
    };
    auto month = [this](unsigned seed, bool plain) {
        TearDown();
        SetUp();
        army(ATT, 2, 6);
        army(DEF, 2, 5);
        // Bands whose commanders went on to province 6.
        for (const int l : {1, 3, 4}) {
            const int c = army(ATT, l, 2 + int(seed % 3) + l % 2);
            unit[com[c].unr].lnr = 6;
        }
        // A rider and his horse in the band of province 3.
        int rider = -1;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == ATT && unit[u].cnr < 0 && unit[u].lnr == 3) rider = u;
        const int horse = newunit(runfix::mon_soldier, ATT, 3, 0);
        fxcommon::mkgroup(rider, {horse});
        unit[horse].squad = unit[rider].squad;
        // A commander at home whose only squad's members stand in a band.
        const int home = army(ATT, 5, 0);
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == ATT && unit[u].cnr < 0 && unit[u].lnr == 4) unit[u].squad = com[home].squad[0];
        setgamernd(int(seed) * 7919);
        scatterplain = plain ? 1 : 0;
        after a;
        {
            const unitindexhold hold;
            resolveallbattles();
            a.faults = unitindexfaults();
        }
        scatterplain = 0;
        for (int u = 0; u <= highestunit; u++) {
            a.hp.push_back(unit[u].hp);
            a.lnr.push_back(unit[u].lnr);
            a.squad.push_back(unit[u].squad);
        }
        for (int c = 0; c <= highestcom; c++)
            for (const int k : com[c].squad) a.slots.push_back(k);
        a.att = texts(ATT);
        a.def = texts(DEF);
        return a;
    };
    int scattered = 0;
    for (unsigned seed = 1; seed <= 4; seed++) {
        SCOPED_TRACE(seed);
        const after plain = month(seed, true), kept = month(seed, false);
        EXPECT_EQ(kept.hp, plain.hp);
        EXPECT_EQ(kept.lnr, plain.lnr);
        EXPECT_EQ(kept.squad, plain.squad);
        EXPECT_EQ(kept.slots, plain.slots);
        EXPECT_EQ(kept.att, plain.att);
        EXPECT_EQ(kept.def, plain.def);
        EXPECT_EQ(kept.faults, 0);
        for (const std::string &t : kept.att) scattered += t.find("leaderless") != std::string::npos;
    }
    EXPECT_GE(scattered, 8) << "the bands scattered";
}

TEST_F(Battles, EndlessBattlesStopAtTheirCaps)
{
    land[2].fortnr = 1;
    calls.clear();
    fought = 1;
    provincebattle = countingbattle;
    resolveallbattles();
    EXPECT_EQ((calls[{1, 2}]), 21);
    EXPECT_EQ((calls[{1, 0}]), 21);
    EXPECT_EQ((calls[{1, 1}]), 0);
    EXPECT_EQ((calls[{2, 1}]), 11);
}

TEST_F(Battles, LastProvinceNeverDrownsNorKillsLoneUnits)
{
    highestland = 1989;
    land[1989].owner = land[1989].fortowner = DEF;
    landmap[1989].terrain = uint64_t{1} << tb_sea;
    const int lone = newunit(runfix::mon_soldier, ATT, 1989, 0);
    drownunits();
    offloners();
    EXPECT_GT(unit[lone].hp, 0);
    EXPECT_EQ(unit[lone].lnr, 1989);
    // The same unit one province lower drowns.
    landmap[4].terrain = uint64_t{1} << tb_sea;
    const int wet = newunit(runfix::mon_soldier, ATT, 4, 0);
    drownunits();
    EXPECT_LE(unit[wet].hp, 0);
}

TEST_F(Battles, DrowningCommanderIsReported)
{
    landmap[4].terrain = uint64_t{1} << tb_sea;
    land[4].owner = land[4].fortowner = ATT;
    const int c = army(ATT, 4, 0);
    drownunits();
    EXPECT_LE(unit[com[c].unr].hp, 0);
    EXPECT_TRUE(said(ATT, "drowned in Row 4."));
}

TEST_F(Battles, LoneUnitsInEnemyLandDie)
{
    const int lone = newunit(runfix::mon_soldier, ATT, 3, 0);
    const int home = newunit(runfix::mon_soldier, DEF, 3, 0);
    land[4].fortowner = ATT;  // its own fort shelters it
    const int sheltered = newunit(runfix::mon_soldier, ATT, 4, 0);
    offloners();
    EXPECT_LE(unit[lone].hp, 0);
    EXPECT_GT(unit[home].hp, 0);
    EXPECT_GT(unit[sheltered].hp, 0);
}

// A routed commander whose province has his nation's fort goes into it
// when he keeps his head, which the first draw settles half the time.
TEST_F(Battles, SmartCommanderRetreatsIntoTheFriendlyFort)
{
    int checked = 0;
    for (int seed = 1; seed < 40 && checked < 3; seed++) {
        runfix::world(seed);
        row();
        land[3].fortnr = 1;
        land[3].fortowner = ATT;
        const int c = army(ATT, 3, 2);
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == ATT && unit[u].hp > 0) {
                unit[u].lnr = PLACE_FLED;
                unit[u].ordtarget = 3;
            }
        if (rndnpeek(100) >= 50) continue;
        checked++;
        fleeunits();
        EXPECT_EQ(unit[com[c].unr].lnr, 3);
        EXPECT_GT(unit[com[c].unr].hp, 0);
        EXPECT_TRUE(said(ATT, "Units retreating from Row 3."));
        EXPECT_TRUE(said(ATT, "the fortification in Row 3"));
        for (int u = 0; u <= highestunit; u++) EXPECT_NE(unit[u].lnr, PLACE_FLED);
    }
    EXPECT_EQ(checked, 3);
}

// A rider who breaks leaves his commander's squad with his whole mount
// group; one who follows takes it along: the group never parts.
TEST_F(Battles, ARiderWhoDispersesTakesHisMountOutOfTheSquad)
{
    int dispersed = 0, followed = 0;
    for (int seed = 1; seed < 60 && (dispersed < 2 || followed < 2); seed++) {
        runfix::world(seed);
        row();
        land[3].fortnr = 1;
        land[3].fortowner = ATT;
        const int c = army(ATT, 3, 1);
        int rider = -1;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == ATT && unit[u].cnr < 0 && unit[u].hp > 0) rider = u;
        ASSERT_GE(rider, 0);
        const int horse = newunit(runfix::mon_soldier, ATT, 3, 0);
        fxcommon::mkgroup(rider, {horse});
        unit[horse].squad = unit[rider].squad;
        const int key = unit[rider].squad;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].owner == ATT && unit[u].hp > 0) {
                unit[u].lnr = PLACE_FLED;
                unit[u].ordtarget = 3;
            }
        fleeunits();
        // A rider slain on the way loses his group with his life.
        if (unit[com[c].unr].hp <= 0 || unit[rider].hp <= 0) continue;
        EXPECT_EQ(unit[horse].master, rider) << seed;
        EXPECT_EQ(unit[horse].squad, unit[rider].squad) << seed;
        if (unit[rider].squad == -1) dispersed++;
        else if (unit[rider].squad == key) followed++;
    }
    EXPECT_GE(dispersed, 2);
    EXPECT_GE(followed, 2);
}

// Units without a commander flee on their own: into the fort when they keep
// their head, else to their first try, which is enemy land everywhere here.
TEST_F(Battles, DispersedUnitsReportFortAndLost)
{
    for (int seed : {3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        runfix::world(seed);
        row();
        land[3].fortnr = 1;
        land[3].fortowner = ATT;
        std::vector<int> us;
        for (int i = 0; i < 8; i++) {
            const int u = newunit(runfix::mon_soldier, ATT, PLACE_FLED, 0);
            unit[u].lnr = PLACE_FLED;
            unit[u].ordtarget = 3;
            us.push_back(u);
        }
        fleeunits();
        int infort = 0, dead = 0;
        for (int u : us) {
            if (unit[u].hp <= 0) dead++;
            else if (unit[u].lnr == 3) infort++;
        }
        EXPECT_EQ(infort + dead, 8);
        char want[300];
        if (dead == 0)
            snprintf(want, sizeof want, "A total of 8 units dispersed and retreated on their own, %d of them retreated "
                                        "into the friendly fort.", infort);
        else
            snprintf(want, sizeof want, "A total of 8 units dispersed and retreated on their own, %d of them retreated "
                                        "into the friendly fort and %d were never seen again.", infort, dead);
        EXPECT_TRUE(said(ATT, want)) << want;
    }
}

TEST_F(Battles, DispersedUnitReachingFriendlyLandIsCounted)
{
    land[2].owner = land[2].fortowner = ATT;
    land[4].owner = land[4].fortowner = ATT;
    std::vector<int> us;
    for (int i = 0; i < 6; i++) {
        const int u = newunit(runfix::mon_soldier, ATT, PLACE_FLED, 0);
        unit[u].lnr = PLACE_FLED;
        unit[u].ordtarget = 3;
        us.push_back(u);
    }
    fleeunits();
    for (int u : us) {
        EXPECT_GT(unit[u].hp, 0);
        EXPECT_TRUE(unit[u].lnr == 2 || unit[u].lnr == 4);
    }
    EXPECT_TRUE(said(ATT, "A total of 6 units dispersed and retreated on their own, 6 of them made it back to friendly "
                          "territory."));
}

TEST_F(Battles, IndependentsAndMercenariesNeverRetreat)
{
    const int indep = newunit(runfix::mon_soldier, 0, 3, 0);
    const int merc = newunit(runfix::mon_soldier, ATT, 3, 0);
    unit[merc].homelnr = -2;
    for (int u : {indep, merc}) {
        unit[u].lnr = PLACE_FLED;
        unit[u].ordtarget = 3;
    }
    fleeunits();
    EXPECT_LE(unit[indep].hp, 0);
    EXPECT_LE(unit[merc].hp, 0);
}

TEST_F(Battles, AftermathClampsProvincesAndTreasuries)
{
    landrec &x = land[2];
    x.scale[0] = 9;
    x.scale[3] = -7;
    x.unrest = 700;
    x.population = 300;
    land[3].population = 32000;
    land[3].unrest = -4;
    kingdom[ATT].gold = 100000;
    kingdom[ATT].gems[2] = -5;
    kingdom[DEF].gems[7] = 95000;
    aftermath();
    EXPECT_EQ(x.scale[0], 5);
    EXPECT_EQ(x.scale[3], -5);
    EXPECT_EQ(x.unrest, 300);
    EXPECT_EQ(land[3].population, 30000);
    EXPECT_EQ(land[3].unrest, 0);
    EXPECT_EQ(kingdom[ATT].gold, 90000);
    EXPECT_EQ(kingdom[ATT].gems[2], 0);
    EXPECT_EQ(kingdom[DEF].gems[7], 90000);
}

TEST_F(Battles, AftermathSettlesDoubleOwnership)
{
    land[4].fortowner = ATT;  // no fort stands there
    aftermath();
    EXPECT_EQ(land[4].fortowner, DEF);
}

}  // namespace
