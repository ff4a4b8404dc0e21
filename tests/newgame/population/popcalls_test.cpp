// The population calls on a fixture province: gangs, further squads,
// bodyguards, boosts, items, squad pre-orders and the emptying of provinces.
#include <gtest/gtest.h>

#include "newgame/population/population.h"
#include "newgame/population/unitcheck.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "tests/world/fixture_common.h"
#include "world/armies/squad.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/units/monpath.h"
#include "world/tables/reset.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"

namespace {

constexpr int SOLDIER = 301, CAPTAIN = 302, ARCHER = 303, FLIER = 304, WILD = 305;
constexpr int BOW = 401;
constexpr int P = 7;        // the fixture province
constexpr int NATION = 9;   // a playable nation

// The calls under test work on a shared context: popgang sets the current commander in curcom and
// the squad state in cursquad and cursquads, and addunits, addbodyguards, randcomboost and
// setcurbatorder then act on it. Each test must therefore build its gang before it calls them.
class PopCalls : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        nocrashbox = 1;
        clearworld(1);
        // No items: the boosts' random items stay out of the gem counts.
        resetitems();
        // Nor the random paths the game's data gives its types, when a
        // suite before read it.
        resetmonpaths();
        // A fixed seed makes each run draw the same numbers. Tests that depend on exact draws seed
        // again themselves.
        setgamernd(23);
        monstats s;
        s.hp = 10;
        fxcommon::basemon(SOLDIER, "Soldier", s, 0);
        fxcommon::basemon(CAPTAIN, "Captain", s, 0);
        fxcommon::basemon(ARCHER, "Bowman", s, 0);
        fxcommon::basemon(FLIER, "Kite", s, mf_flying);
        fxcommon::basemon(WILD, "Wildling", s, 0);
        setmonattr(WILD, ukey::undisciplined, 1);
        clearweapon(BOW);
        setweapname(BOW, "Fixture bow");
        // The bow's range is what sets the Bowman apart from the Soldier, since both types are
        // made with the same stats and flags.
        weapon[BOW].range = 30;
        weapon[BOW].att = 1;
        weapon[BOW].flags = wf_mundane;
        monster[ARCHER].weapon[0] = BOW;
        // The current commander is a global, so the one of the previous test would otherwise still
        // be in force.
        curcom = -1;
    }
    // Counts the units of a province that have hit points left. A negative mnr counts every type,
    // and a killed unit is passed over even though its record still has a type.
    static int living(int lnr, int mnr)
    {
        int n = 0;
        // highestunit is the last index in use, hence the <=, and the second bound keeps the loop
        // inside the array if that index is ever too high.
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            n += unit[u].hp > 0 && unit[u].lnr == lnr && (mnr < 0 || unit[u].mnr == mnr);
        return n;
    }
    // Unled units carry squad -1, so without the test on squad a call with -1 would count them all
    // as members of one squad.
    static int members(int squad)
    {
        int n = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            n += unit[u].hp > 0 && unit[u].squad == squad && squad >= 0;
        return n;
    }
    // A squad of the nation in P made of these units, with no leader.
    static int fixturesquad(std::initializer_list<std::pair<int, int>> parts)
    {
        // The key is the same on every call, so a second squad needs a cleared world first or the
        // two would merge.
        const int sq = NATION * SQUADKEYSPAN + 77;
        for (auto [mnr, n] : parts)
            for (int i = 0; i < n; i++) {
                // Takes the next slot on each pass. This relies on baseunit raising highestunit,
                // or each unit would overwrite the one before.
                const int u = highestunit + 1;
                fxcommon::baseunit(u, mnr, 10, P, NATION);
                fxcommon::unlinkunit(unit[u]);
                unit[u].squad = sq;
            }
        return sq;
    }
};

TEST_F(PopCalls, PopgangWithoutTroopsMakesTheLeaderAloneAndAddunitsFillsSlotZero)
{
    // No troops means no squad: cursquads is 0 and cursquad -1, but the commander is current. The
    // next addunits therefore opens the squad in slot 0.
    const int c = popgang(SOLDIER, CAPTAIN, 0, NATION, P);
    ASSERT_GE(c, 0);
    EXPECT_EQ(curcom, c);
    EXPECT_EQ(cursquads, 0);
    EXPECT_EQ(cursquad, -1);
    EXPECT_EQ(living(P, -1), 1);
    EXPECT_EQ(com[c].squad[0], -1);
    const int sq = addunits(SOLDIER, 3);
    ASSERT_GE(sq, 0);
    EXPECT_EQ(com[c].squad[0], sq);
    EXPECT_EQ(members(sq), 3);
    EXPECT_EQ(com[c].batorder[0], 1) << "plain troops attack";
    EXPECT_EQ(cursquads, 1);
}

TEST_F(PopCalls, PopgangWithoutLeaderLeavesTroopsUnledAndTheContextsCommander)
{
    // The first gang sets the context to one squad, which shows that the leaderless call resets
    // the squad state while it leaves the commander alone.
    const int before = popgang(SOLDIER, CAPTAIN, 2, NATION, P);
    ASSERT_GE(before, 0);
    ASSERT_EQ(cursquads, 1);
    // The result is -1 although five troops are made, so it tells only that there is no new
    // commander.
    EXPECT_EQ(popgang(SOLDIER, -1, 5, NATION, P), -1);
    EXPECT_EQ(curcom, before);
    EXPECT_EQ(cursquad, -1);
    EXPECT_EQ(cursquads, 0);
    int unled = 0;
    for (int u = 0; u <= highestunit; u++)
        unled += unit[u].hp > 0 && unit[u].mnr == SOLDIER && unit[u].squad == -1;
    // Seven soldiers live by now. The first two belong to a squad and do not count, which leaves
    // the five without one.
    EXPECT_EQ(unled, 5);
}

TEST_F(PopCalls, NoFifthSquadAndBodyguardsOnlyJoinAGuardSquad)
{
    const int c = popgang(SOLDIER, CAPTAIN, 2, NATION, P);
    ASSERT_GE(c, 0);
    // The gang's own squad and these three make four, the limit the next call meets.
    for (int i = 0; i < 3; i++) ASSERT_GE(addunits(SOLDIER, 2), 0);
    EXPECT_EQ(cursquads, 4);
    // The highest index in use tells whether units were made and then left over by a refused call.
    const int units = highestunit;
    EXPECT_EQ(addunits(SOLDIER, 2), -1);
    EXPECT_EQ(highestunit, units) << "nothing made";
    EXPECT_EQ(addbodyguards(SOLDIER, 2), -1);
    EXPECT_EQ(highestunit, units);
    EXPECT_EQ(com[c].squad[4], -1);
    // A squad told to guard its commander takes the bodyguards.
    com[c].batorder[2] = 4;
    // The third squad has two members from addunits, so two bodyguards make four. Guards can still
    // be placed with all four squads taken, as no new one is needed.
    const int guards = com[c].squad[2];
    EXPECT_EQ(addbodyguards(SOLDIER, 2), guards);
    EXPECT_EQ(members(guards), 4);
}

TEST_F(PopCalls, BodyguardsAreFiveAtMost)
{
    const int c = popgang(SOLDIER, CAPTAIN, 0, NATION, P);
    ASSERT_GE(c, 0);
    // Nine are asked for and five are made. With no squad there yet, the call opens one in slot 0
    // and gives it the guard order.
    const int sq = addbodyguards(SOLDIER, 9);
    ASSERT_GE(sq, 0);
    EXPECT_EQ(members(sq), 5);
    EXPECT_EQ(com[c].batorder[0], 4) << "a Guard Commander squad";
    EXPECT_EQ(addbodyguards(SOLDIER, 0), -1);
    curcom = -1;
    // Without a current commander there is no one to guard, and the call returns -1.
    EXPECT_EQ(addbodyguards(SOLDIER, 2), -1);
}

TEST_F(PopCalls, BoostGivesDiceOfGemsByPathAndHoldsThemInZeroToForty)
{
    const int c = popgang(SOLDIER, CAPTAIN, 0, NATION, P);
    ASSERT_GE(c, 0);
    com[c].path[0] = 2;  // Fire 2
    // Indexed by the number of gems, 0 to 4. The two ASSERT checks in the loop must come before
    // the increment, as a larger number would write past the end.
    int seen[5] = {};
    for (int seed = 1; seed <= 200; seed++) {
        // A new seed on each pass spreads the results, so that both ends of the range, 2 and 4,
        // turn up within 200 tries.
        setgamernd(seed);
        // Gems add up in the commander's store, so it is emptied to measure a single boost.
        com[c].gems[0] = 0;
        randcomboost(1);
        const int g = com[c].gems[0];
        ASSERT_GE(g, 2);
        ASSERT_LE(g, 4);
        seen[g]++;
        EXPECT_EQ(com[c].gems[1], 0) << "no gems of a path he lacks";
    }
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[4], 0);
    com[c].path[1] = 15;
    // Starting at 38 with a path level of 15, the boost goes past the limit and must be cut to 40.
    com[c].gems[1] = 38;
    randcomboost(5);
    EXPECT_EQ(com[c].gems[1], 40);
    // Nothing at all below power 1, or without a current commander.
    const gamerndstate before = gamernd;
    randcomboost(0);
    curcom = -1;
    randcomboost(3);
    // An unmoved generator index shows that the calls return before they draw anything.
    EXPECT_EQ(gamernd.i, before.i);
}

TEST_F(PopCalls, AdditemWithChanceZeroDrawsOnceAndLooksNothingUp)
{
    popgang(SOLDIER, CAPTAIN, 0, NATION, P);
    gamerndstate probe = gamernd;
    setgamernd(5);
    // Keeps the state right after seeding. One draw from it gives the state to compare with, and
    // putting it back lets additem start from the same point.
    probe = gamernd;
    rndn(100);
    const gamerndstate once = gamernd;
    gamernd = probe;
    debuglevel = 1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(additem("No Such Thing", 0), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    // Index and state both match the reference, so exactly one draw was made. Code that changes
    // the number of draws would shift every later random result.
    EXPECT_EQ(gamernd.i, once.i);
    EXPECT_EQ(gamernd.s, once.s);
    // The missing warning shows that the chance is decided before the name is looked up.
    EXPECT_EQ(out.find("No item called"), std::string::npos) << out;
    // A sure gift of an unknown item only warns.
    debuglevel = 1;
    testing::internal::CaptureStdout();
    // An unknown name gives 0, the same as a failed chance, so only the warning tells the two
    // apart.
    EXPECT_EQ(additem("No Such Thing", 100), 0);
    const std::string warn = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    EXPECT_NE(warn.find("*** Warning: additem, No item called No Such Thing"), std::string::npos);
}

TEST_F(PopCalls, SquadPreordersFollowTheMakeUp)
{
    // Fliers win over archers when they are many: 6 of 10 give order 3 even beside 3 archers,
    // while 2 of 10 do not. Three archers of 10 are enough for order 2 and two are not, which
    // leaves order 1. Undisciplined and empty squads have no order, 0.
    const struct {
        const char *what;
        std::initializer_list<std::pair<int, int>> parts;
        int order;
    } cases[] = {
        {"6 archers of 10", {{ARCHER, 6}, {SOLDIER, 4}}, 2},
        {"3 archers, 6 fliers", {{ARCHER, 3}, {FLIER, 6}, {SOLDIER, 1}}, 3},
        {"3 archers, 2 fliers", {{ARCHER, 3}, {FLIER, 2}, {SOLDIER, 5}}, 2},
        {"2 archers", {{ARCHER, 2}, {SOLDIER, 8}}, 1},
        {"undisciplined", {{WILD, 10}}, 0},
        {"empty", {}, 0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // fixturesquad uses one key for every case, so the units of the case before would count
        // towards this one.
        clearworld(1);
        const int sq = fixturesquad(k.parts);
        EXPECT_EQ(squadpreord(sq), k.order);
    }
    EXPECT_EQ(squadpreord(-1), 0);
}

TEST_F(PopCalls, KillandKillsAndPurgelandRemoves)
{
    // Runs once for the scratch province 0 and once for a province of the map.
    for (int lnr : {0, P}) {
        SCOPED_TRACE(lnr);
        clearworld(1);
        popgang(SOLDIER, CAPTAIN, 3, NATION, lnr);
        // A second gang next door is the control: its two troops and leader, three units, must
        // survive the killing.
        const int keep = popgang(SOLDIER, CAPTAIN, 2, NATION, P + 1);
        const int first = 0;
        // The checks on the body need a known unit, and slot 0 holds the first soldier of the gang
        // in lnr.
        ASSERT_EQ(unit[first].mnr, SOLDIER);
        killand(lnr);
        EXPECT_EQ(living(lnr, -1), 0);
        EXPECT_EQ(unit[first].mnr, SOLDIER) << "a killed unit keeps its body";
        EXPECT_EQ(living(P + 1, -1), 3);
        EXPECT_GE(com[keep].unr, 0);

        clearworld(1);
        popgang(SOLDIER, CAPTAIN, 3, NATION, lnr);
        // Purging goes further than killing: the unit's type goes back to 0, where killand leaves
        // it readable.
        purgeland(lnr);
        EXPECT_EQ(living(lnr, -1), 0);
        EXPECT_EQ(unit[first].mnr, 0) << "a removed unit leaves no body";
    }
    killand(-1);  // nothing at all
    // A province number of -1 is accepted by both calls and simply ignored.
    purgeland(-1);
}

TEST_F(PopCalls, EmptyingTheScratchProvinceClearsItsDominionAndTerrain)
{
    for (bool kill : {true, false}) {
        // Filled again for both calls, because the first pass leaves the record cleared and the
        // second would then prove nothing.
        landrec &l = land[0];
        l.domnation = 12;
        l.domstr = 5;
        l.fortnr = 3;
        l.pd = 20;
        l.scale[2] = 2;
        landmap[0].terrain = 0x1234;
        // Province P gets values of the same kind as a control, since only the scratch province is
        // to lose them.
        land[P].domnation = 12;
        landmap[P].terrain = 0x10;
        if (kill) killand(0);
        else purgeland(0);
        // No dominion is -1 here, not 0 as in the other cleared fields.
        EXPECT_EQ(l.domnation, -1);
        EXPECT_EQ(l.domstr, 0);
        EXPECT_EQ(l.fortnr, 0);
        EXPECT_EQ(l.pd, 0);
        EXPECT_EQ(l.scale[2], 0);
        EXPECT_EQ(landmap[0].terrain, 0u);
        if (kill) killand(P);
        else purgeland(P);
        EXPECT_EQ(land[P].domnation, 12) << "a map province keeps them";
        EXPECT_EQ(landmap[P].terrain, 0x10u);
    }
}

TEST_F(PopCalls, PopcomMakesAnIndependentLeaderAndKeepsTheOldOneOnFailure)
{
    const int c = popcom(CAPTAIN, P);
    ASSERT_GE(c, 0);
    // The commander's record leads to the unit through unr, and the owner is held there. Owner 0
    // is the independents.
    EXPECT_EQ(unit[com[c].unr].owner, 0);
    // A failure returns the old commander and not -1, so a caller cannot tell from the number
    // alone that nobody was made. popgang without a leader does return -1.
    EXPECT_EQ(popcom(0, P), c) << "no leader made: the current commander stays";
    // Province 0 is refused here although killand and purgeland take it. The exit happens in a
    // child process, so the test itself goes on.
    EXPECT_EXIT(popcom(CAPTAIN, 0), testing::ExitedWithCode(1), "popcom: bad lnr");
    EXPECT_EXIT(popcom(CAPTAIN, 1990), testing::ExitedWithCode(1), "popcom: bad lnr");
}

TEST_F(PopCalls, AddtosquadExtendsTheGangsSquadNotTheLastAdded)
{
    const int c = popgang(SOLDIER, CAPTAIN, 2, NATION, P);
    ASSERT_GE(c, 0);
    const int first = com[c].squad[0];
    const int second = addunits(SOLDIER, 2);
    // The second squad is the newest, yet the archers join the first: 2 + 3 makes 5, and the
    // second stays at 2.
    EXPECT_EQ(addtosquad(ARCHER, 3), first);
    EXPECT_EQ(members(first), 5);
    EXPECT_EQ(members(second), 2);
}

TEST_F(PopCalls, SetcurbatorderNeedsACurrentCommander)
{
    curcom = -1;
    setcurbatorder(5, 2);  // nothing to do, nothing stops
    const int c = popgang(SOLDIER, CAPTAIN, 0, NATION, P);
    setcurbatorder(5, 2);
    EXPECT_EQ(com[c].comorder, 5);
    EXPECT_EQ(com[c].comtarget, 2);
}

TEST_F(PopCalls, CheckunitsStopsOnEachBrokenTable)
{
    const int c = popgang(SOLDIER, CAPTAIN, 2, NATION, P);
    ASSERT_GE(c, 0);
    checkunits(1);  // a sound table passes
    // Each of these blocks runs in a child process, so the damage done inside never reaches the
    // checks after it.
    EXPECT_EXIT({ highestunit = MAXUNITS; checkunits(0); }, testing::ExitedWithCode(1), "unit overflow");
    EXPECT_EXIT(
        {
            unit[0].cnr = c;  // a troop claims the leader's record
            checkunits(1);
        },
        testing::ExitedWithCode(1), "damn inconsistency!");
    // The type is read as an unsigned 16-bit number: 65536 - 5 is 65531, far above the types in
    // use.
    EXPECT_EXIT(
        {
            unit[1].mnr = -5;  // read as 65531
            checkunits(1);
        },
        testing::ExitedWithCode(1), "bad unit type");
    // Level 0 checks only the overflow.
    unit[1].mnr = -5;
    // The same bad type that stopped level 1 passes here. This time the damage is done in the
    // test's own process and lasts until the world is next cleared.
    checkunits(0);
}

}  // namespace
