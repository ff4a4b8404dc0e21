// The score list recorded each month, the province history beside it and
// who may see whose graphs: the rows of a small world of three nations.
#include <gtest/gtest.h>

#include "tests/world/fixture_nation.h"
#include "world/game/endstats.h"
#include "world/game/scorelist.h"
#include "world/provinces/fort.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/sites.h"
#include "world/tables/worldrecs.h"
#include "world/units/montype.h"

namespace {

using namespace nfx;

// Records a month into the global statistics, then checks what was written and who may read it.
// The score tests set province, unit and nation rows by hand, call updatescorelist for a turn and
// read the values back by category, row and nation, or through landhistory. The tests of graph
// knowledge then run updategraphknowers or setteamgraphknow, and getgraphknow gives the last row a
// viewer knows, or -1 for none.
constexpr nkey nk_revealgraphs = static_cast<nkey>(262);
constexpr int THRONESITE = 1900;  // a throne of the second level

// The tests write to gameinfo and to the throne's site row, which are shared globals, so SetUp
// keeps a copy of both and TearDown puts them back.
class ScoreList : public NationFixture {
protected:
    void SetUp() override
    {
        NationFixture::SetUp();
        clearendstats();
        saved = gameinfo;
        gameinfo.gameflags = 0;
        gameinfo.victory = 0;
        gameinfo.research2 = -1;  // no winner
        // Wipes what each nation knows, so that a row number read later was learnt within the
        // test.
        for (int n = 0; n < MAXNATIONS; n++) setgraphknow(n, -1, -1, kg_all);
        savedsite = site[THRONESITE];
    }
    void TearDown() override
    {
        gameinfo = saved;
        site[THRONESITE] = savedsite;
        clearendstats();
    }
    // The nation's value of the category in the row, read as the graphs do.
    static int value(int cat, int row, int n) { return int(uint16_t(endstats.natval[cat][row][n])); }
    gameinforec saved;
    siterec savedsite;
};

// The row is the turn held within 0 to 249: turn -3 goes to row 0, and turns 250 and 300 both go
// to row 249.
TEST_F(ScoreList, EachTurnLandsInItsRowAndLateTurnsShareTheLast)
{
    const struct {
        int turn, row;
    } rows[] = {{0, 0}, {-3, 0}, {1, 1}, {249, 249}, {250, 249}, {300, 249}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.turn);
        clearendstats();
        land[3].owner = nat_a;
        updatescorelist(r.turn);
        EXPECT_EQ(endstats.turns, r.row);
        EXPECT_EQ(value(sc_provinces, r.row, nat_a), 1);
    }
}

TEST_F(ScoreList, ARowCountsProvincesFortsDominionAndArmy)
{
    land[2].owner = nat_a;  // ruled without a fort
    land[4].fortowner = nat_a;
    land[4].fortnr = 1;
    land[5].fortowner = nat_a;  // a fort owner with no fort counts no fort
    land[2].domnation = nat_a;
    land[2].domstr = 5;
    land[6].domnation = nat_a;
    land[6].domstr = 0;  // no strength, no score
    land[7].domnation = nat_a;
    land[7].domstr = 3;
    for (int u = 0; u < 8; u++) mkunit(u, mon_mage, nat_a, 2);
    unit[7].hp = 0;  // the dead are no army
    updatescorelist(4);
    EXPECT_EQ(value(sc_provinces, 4, nat_a), 1);
    EXPECT_EQ(value(sc_forts, 4, nat_a), 1);
    // Each province with dominion adds 10 plus its strength: 5 gives 15 and 3 gives 13, together
    // 28, halved to 14. Province 6 has strength 0 and adds nothing, not even the 10.
    EXPECT_EQ(value(sc_dominion, 4, nat_a), (15 + 13) / 2);
    // Sizes are summed before the division by 4, which drops the remainder: seven living units of
    // size 2 would score 14 / 4 = 3.
    EXPECT_EQ(value(sc_army, 4, nat_a), 7 * monsize(mon_mage) / 4);
    EXPECT_EQ(value(sc_provinces, 4, nat_b), 0);
}

TEST_F(ScoreList, ANationOutOfTheGameScoresNothing)
{
    // Both controllers count as out of the game, the empty seat and 3. The nation is given a
    // province, a fort, dominion and a unit, so a missed check would show up in some category.
    for (int c : {0, 3}) {
        SCOPED_TRACE(c);
        clearendstats();
        kingdom[nat_c].controller = int8_t(c);
        land[3].owner = nat_c;
        land[3].fortowner = nat_c;
        land[3].fortnr = 1;
        land[3].domnation = nat_c;
        land[3].domstr = 9;
        mkunit(0, mon_mage, nat_c, 3);
        updatescorelist(2);
        for (int cat = 0; cat < STATVALUES; cat++) EXPECT_EQ(value(cat, 2, nat_c), 0) << cat;
    }
}

TEST_F(ScoreList, ThronesScoreOnlyInAnAscensionGame)
{
    site[THRONESITE].rarity = 12;
    land[8].sites[0] = THRONESITE;
    land[8].claimed = nat_b;
    for (int victory : {0, 6}) {
        SCOPED_TRACE(victory);
        gameinfo.victory = int8_t(victory);
        // Row 3 is recorded twice with no clearing between, so the second pass must replace the 0
        // of the first with 2.
        updatescorelist(3);
        EXPECT_EQ(value(sc_ascension, 3, nat_b), victory == 6 ? 2 : 0);
        EXPECT_EQ(value(sc_ascension, 3, nat_a), 0);
    }
    land[8].sites[0] = 0;
    land[8].claimed = 0;
}

TEST_F(ScoreList, TheHistoryKeepsHolderDominionSlainAndMarks)
{
    site[THRONESITE].rarity = 12;
    // Just the fort's owner is set here, not the province's, and the history is still expected to
    // name that nation as holder.
    land[9].fortowner = nat_b;
    land[9].fortnr = 1;
    land[9].domnation = nat_c;
    land[9].domstr = -4;
    land[9].sites[0] = THRONESITE;
    land[9].claimed = nat_b;
    land[9].temple = 1;
    corpses(9) = 17;
    updatescorelist(6);
    const landhist h = landhistory(6, 9);
    EXPECT_EQ(h.holder, nat_b);
    EXPECT_EQ(h.domnation, nat_c);
    EXPECT_EQ(h.domstr, -4);
    EXPECT_EQ(h.slain, 17);
    // The marks pack the fort's size together with the yes-or-no flags, so both sides are masked
    // to the size bits before they are compared.
    EXPECT_EQ(h.marks & hm_fortsize, fort[1].fval1 & hm_fortsize);
    EXPECT_TRUE(h.marks & hm_throne);
    EXPECT_TRUE(h.marks & hm_claimed);
    EXPECT_TRUE(h.marks & hm_temple);
    // Rows past the recorded ones read as the last one; an empty store as row 0.
    EXPECT_EQ(landhistory(200, 9).holder, nat_b);
    clearendstats();
    EXPECT_EQ(landhistory(5, 9).holder, 0);
    land[9].sites[0] = 0;
    land[9].claimed = 0;
    corpses(9) = 0;
}

TEST_F(ScoreList, RevealingAttributesOpenTheirOwnGroupToTheTeam)
{
    const struct {
        int value;
        bool mundane, magic, dominion;
    } rows[] = {
        {3, false, true, false},
        {5, false, false, true},
        {999, true, true, true},
        {7, false, false, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.value);
        // Starting from an emptied row matters: nationattr appends, so without this the value of
        // the last pass would still stand in front of the new one.
        playnation(nat_a);
        playnation(nat_b, nat_a);  // nat_a's disciple shares what it learns
        // Without this wipe, what the 999 pass opened would still be known in the pass for 7,
        // which must open nothing.
        for (int n = 0; n < MAXNATIONS; n++) setgraphknow(n, -1, -1, kg_all);
        nationattr(nat_a, nk_revealgraphs, r.value);
        updatescorelist(5);
        updategraphknowers(5);
        for (int viewer : {nat_a, nat_b}) {
            EXPECT_EQ(getgraphknow(viewer, nat_c, sc_provinces) == 5, r.mundane) << viewer;
            EXPECT_EQ(getgraphknow(viewer, nat_c, sc_army) == 5, r.mundane) << viewer;
            EXPECT_EQ(getgraphknow(viewer, nat_c, sc_research) == 5, r.magic) << viewer;
            EXPECT_EQ(getgraphknow(viewer, nat_c, sc_gems) == 5, r.magic) << viewer;
            EXPECT_EQ(getgraphknow(viewer, nat_c, sc_dominion) == 5, r.dominion) << viewer;
        }
        // The rival learns nothing of the team, and the team always sees itself.
        EXPECT_EQ(getgraphknow(nat_c, nat_a, sc_research), -1);
        EXPECT_EQ(getgraphknow(nat_b, nat_a, sc_provinces), 5);
    }
    playnation(nat_a);
    playnation(nat_b);
}

TEST_F(ScoreList, NothingIsLearntBeforeTheFirstMonth)
{
    gameinfo.gameflags = 1 << 1;  // every graph open
    updatescorelist(0);
    updategraphknowers(0);
    EXPECT_EQ(getgraphknow(nat_a, nat_a, sc_provinces), -1);
    // Month 1 may teach, but row 0 is the last one recorded, so the viewer learns up to 0 and not
    // 1.
    updategraphknowers(1);
    EXPECT_EQ(getgraphknow(nat_a, nat_c, sc_dominion), 0) << "nothing past the recorded row";
}

TEST_F(ScoreList, TheTeamLearnsWhatOneOfItLearns)
{
    playnation(nat_b, nat_a);
    updatescorelist(3);
    // The disciple is the one told, yet its leader nat_a must know as much. Blood belongs to the
    // magic group and forts do not, so forts stay at -1.
    setteamgraphknow(nat_b, nat_c, 3, kg_magic);
    for (int viewer : {nat_a, nat_b}) {
        EXPECT_EQ(getgraphknow(viewer, nat_c, sc_blood), 3) << viewer;
        EXPECT_EQ(getgraphknow(viewer, nat_c, sc_forts), -1) << viewer;
    }
    // Even a nation's own graphs read -1 here, because updategraphknowers has not run in this
    // test.
    EXPECT_EQ(getgraphknow(nat_c, nat_c, sc_blood), -1) << "knowledge is set, not assumed";
    playnation(nat_b);
}

TEST_F(ScoreList, NationsInTheGameArePlayedOrSpecialSeats)
{
    // Controllers 1, 2, -1 and -2 are in the game, while 0 and anything from 3 outwards on either
    // side tested here is not.
    const struct {
        int controller, ingame;
    } rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 0}, {-1, 1}, {-2, 1}, {-3, 0}};
    for (const auto &r : rows) {
        kingdom[nat_c].controller = int8_t(r.controller);
        EXPECT_EQ(nationingame(nat_c), r.ingame) << r.controller;
    }
    // Numbers just outside the table, below and above, must answer 0 like a nation that is not
    // playing.
    EXPECT_EQ(nationingame(-1), 0);
    EXPECT_EQ(nationingame(MAXNATIONS), 0);
}

}  // namespace
