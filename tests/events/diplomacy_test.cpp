// War levels, pacts and missives: the level arithmetic, the team rule,
// the declaration texts, the missive slots and the orders that break a pact.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "events/diplomacy/napcheck.h"
#include "events/diplomacy/warlevel.h"
#include "gamefiles/diploio.h"
#include "gamefiles/fileheader.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "world/armies/hostorder.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/messages/pmsg.h"
#include "world/nations/kingdom.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// Plain nation numbers that index kingdom, warmatrix, nation and pmsg alike. D has a kingdom but
// no province, so the tests can put it in another nation's team without moving any land.
constexpr int A = 5, B = 6, C = 7, D = 8;

class Diplomacy : public ::testing::Test {
protected:
    // Brings the world back to a known start: four nations in play, each leading its own team
    // because nationnr is its own number, and A, B and C holding provinces 1, 2 and 3. The table
    // of order kinds below also calls it by hand, so it must stay repeatable within one test.
    void SetUp() override
    {
        debuglevel = 0;
        // The static is initialised on the first call only, so the built-in data is loaded once
        // for the whole test program, while clearworld runs for each test.
        static const bool loaded = (loadbuiltindata(), true);
        (void)loaded;
        clearworld(1);
        for (int n : {A, B, C, D}) {
            kingdom[n].controller = 1;
            kingdom[n].nationnr = int16_t(n);
        }
        // Provinces 4 to 6 stay with owner 0, as the loop sets owner and fort owner to 0 before
        // the first three are handed out.
        highestland = 6;
        for (int l = 1; l <= 6; l++) {
            land[l].owner = 0;
            land[l].fortowner = 0;
        }
        land[1].owner = land[1].fortowner = A;
        land[2].owner = land[2].fortowner = B;
        land[3].owner = land[3].fortowner = C;
    }
    // A commander of the nation in the province with an order.
    int commander(int c, int nat, int lnr, int order, int arg0 = 0, int arg2 = 0)
    {
        // Unit and commander share the index c, so cnr and unr point at each other. Calling this
        // twice with one c overwrites the earlier commander.
        unitrec &u = unit[c];
        u.mnr = 20;
        u.hp = 10;
        u.lnr = int16_t(lnr);
        u.owner = int16_t(nat);
        u.master = -1;
        u.squad = -1;
        u.cnr = c;
        // The highest marks only rise here, so commanders may be made in any order of index.
        if (c > highestunit) highestunit = c;
        comrec &k = com[c];
        std::snprintf(k.name, sizeof k.name, "Envoy %d", c);
        k.unr = c;
        for (int s = 0; s < COMSQUADS; s++) k.squad[s] = -1;
        k.hostorder = uint8_t(order);
        // The meaning of the arguments depends on the order: a move takes its destination province
        // from argument 0, while a ritual takes the spell from argument 0 and the target province
        // from argument 2.
        k.orderarg[0] = arg0;
        k.orderarg[2] = arg2;
        if (c > highestcom) highestcom = c;
        return c;
    }
    // Team membership is nothing but nationnr naming the leader. It says nothing about war levels,
    // which the tests set apart from it.
    void team(int member, int leader) { kingdom[member].nationnr = int16_t(leader); }
};

// The new level is the old one plus the step, raised to the minimum and then capped at 100. 10 + 3
// gives 13, a minimum of 50 lifts that to 50, and 95 + 10 stops at 100. The cap is applied last: a
// minimum of 120 still gives 100.
TEST_F(Diplomacy, IncreaseWarLevelSteps)
{
    const struct {
        int level, step, minimum, want;
    } rows[] = {
        {95, 10, 0, 100}, {10, 3, 50, 50}, {10, 3, 0, 13}, {0, 0, 0, 0}, {100, 5, 120, 100},
    };
    for (const auto &r : rows) {
        warmatrix[A][B] = uint8_t(r.level);
        EXPECT_EQ(increasewarlevel(A, B, r.step, r.minimum, 0), r.want) << r.level;
        EXPECT_EQ(rawwarlevel(A, B), r.want);
    }
}

TEST_F(Diplomacy, FrozenLevelsAndTeamsAreNotRaised)
{
    // A pact is a negative level, read back raw as -13. An increase against it answers 0 and
    // stores nothing, so a result of 0 can mean refused as well as a level of zero.
    setwarlevel(A, B, WL_PACT);
    EXPECT_EQ(increasewarlevel(A, B, 10, 50, 1), 0);
    EXPECT_EQ(rawwarlevel(A, B), -13);
    EXPECT_EQ(increasewarlevel(-1, B, 10, 50, 0), 0);
    team(C, A);
    EXPECT_EQ(increasewarlevel(A, C, 10, 50, 0), 0);
    EXPECT_EQ(rawwarlevel(A, C), 0);
}

// Levels are clamped to the range -125 to 125 and written in both directions, so 200 reads as 125
// from A to B and from B to A.
TEST_F(Diplomacy, SetWarLevelKeepsItsRangeThroughTheWorldFile)
{
    setwarlevel(A, B, 200);
    setwarlevel(A, C, -200);
    EXPECT_EQ(rawwarlevel(A, B), 125);
    EXPECT_EQ(rawwarlevel(B, A), 125);
    EXPECT_EQ(rawwarlevel(A, C), -125);
    EXPECT_EQ(rawwarlevel(C, A), -125);
    setfileversion(FILEVERSION);
    FILE *f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    put_warmatrix(f);
    // Wiping the matrix makes sure that the levels checked below come from the file and not from
    // memory.
    std::memset(warmatrix, 0, sizeof warmatrix);
    // Going back to the start also satisfies the C rule that a stream must be repositioned between
    // writing and reading.
    std::rewind(f);
    get_warmatrix(f);
    std::fclose(f);
    EXPECT_EQ(rawwarlevel(A, B), 125);
    EXPECT_EQ(rawwarlevel(C, A), -125);
}

TEST_F(Diplomacy, TeamMatesReadTheTeamLevelAndFollowTheirLeader)
{
    team(C, A);
    // The stored 40 must not show: between team mates getwarlevel answers WL_TEAM whatever the
    // matrix holds.
    warmatrix[A][C] = 40;
    EXPECT_EQ(getwarlevel(A, C), WL_TEAM);
    EXPECT_EQ(getwarlevel(C, A), WL_TEAM);
    EXPECT_EQ(getwarlevel(A, A), WL_TEAM);
    EXPECT_EQ(getwarlevel(4, A), 0);
    setwarlevel(A, B, 30);
    EXPECT_EQ(rawwarlevel(C, B), 30);  // spread to A's team
    // Spread mode 2 aims at the team of the target.
    team(D, B);
    // The level stood at 30 from the step above. Starting again from 0 makes the 20 below the
    // plain result of one increase.
    setwarlevel(A, B, 0);
    EXPECT_EQ(increasewarlevel(A, D, 20, 0, 2), 20);
    EXPECT_EQ(rawwarlevel(A, B), 20);
    EXPECT_EQ(rawwarlevel(A, D), 20);
    EXPECT_EQ(rawwarlevel(C, D), 20);
}

TEST_F(Diplomacy, FreeToAttack)
{
    EXPECT_EQ(freetoattack(A, B), 1);
    setwarlevel(A, B, WL_PACT);
    EXPECT_EQ(freetoattack(A, B), 0);
    setwarlevel(A, B, -4);
    EXPECT_EQ(freetoattack(A, B), 0);
    setwarlevel(A, B, 0);
    // The level is back at 0 here, so the herald's flag alone has to forbid the attack.
    kingdom[A].kset1[B] = 1;  // A's herald is on the way to B
    EXPECT_EQ(freetoattack(A, B), 0);
    kingdom[A].kset1[B] = 0;
    // An acceptance that is only queued already binds its sender: A may no longer attack B, while
    // B is still free to attack A.
    ASSERT_GE(acceptnap(A, B), 0);
    EXPECT_EQ(freetoattack(A, B), 0);
    EXPECT_EQ(freetoattack(B, A), 1);
    EXPECT_EQ(freetoattack(A, 0), 1);
    EXPECT_EQ(freetoattack(-1, B), 1);
}

// Each round gives A one attribute, or none for key 0, which leads to the plain declaration. The
// text must also carry the sender's name.
TEST_F(Diplomacy, DeclarationTextFollowsTheSendersNation)
{
    // Attribute 200 wins over 210, and 210 over 208.
    const struct {
        int key;
        const char *start;
    } rows[] = {
        {200, "We shall burn"},
        {210, "Your nation will be destroyed"},
        {208, "Your nation will be conquered"},
        {0, "We hereby declare war"},
    };
    for (const auto &r : rows) {
        nationrec &n = nation[A];
        std::memset(n.attrkey, 0, sizeof n.attrkey);
        if (r.key) {
            n.attrkey[0] = r.key;
            n.attrval[0] = 1;
        }
        // Earlier rounds leave their declaration in A's slots, so these are emptied before the
        // next one is made.
        clearpmsgs();
        const int s = declarewar(A, B);
        ASSERT_GE(s, 0);
        EXPECT_EQ(pmsg[A][s].giftkind, pm_war);
        EXPECT_EQ(pmsg[A][s].to, B);
        EXPECT_TRUE(std::strstr(pmsg[A][s].text, r.start)) << pmsg[A][s].text;
        EXPECT_TRUE(std::strstr(pmsg[A][s].text, nationname(A, 0)));
    }
    // All of 200, 210 and 208: still the first.
    nationrec &n = nation[A];
    // The keys stand in reverse order of precedence. A search that took the first key in the list
    // would find 208 and give the wrong text.
    n.attrkey[0] = 208;
    n.attrkey[1] = 210;
    n.attrkey[2] = 200;
    n.attrval[0] = n.attrval[1] = n.attrval[2] = 1;
    n.attrkey[3] = 0;
    EXPECT_TRUE(std::strstr(wartext(A), "burn"));
}

// A nation has at most one missive under way to the same target: the war declaration takes the
// place of the proposal. Ordinary letters are not missives and survive clearmissives, which
// answers how many it removed.
TEST_F(Diplomacy, MissivesReplaceEachOther)
{
    EXPECT_GE(proposenap(A, B), 0);
    EXPECT_GE(declarewar(A, B), 0);
    EXPECT_EQ(countpmsg(A, B, -1), 1);
    EXPECT_EQ(countpmsg(A, B, pm_war), 1);
    const int letter = newpmsg(A, B);
    ASSERT_GE(letter, 0);
    EXPECT_EQ(clearmissives(A, B), 1);
    EXPECT_EQ(npmsg(A), 1);  // the letter stays
    EXPECT_EQ(declarewar(-1, B), -1);
    team(D, C);
    // D now follows C, so a pact cannot be proposed to D itself. This refusal has its own code,
    // -2, apart from the -1 for a bad sender or a lack of slots.
    EXPECT_EQ(proposenap(A, D), -2);
    // The letter already holds one slot, so this many further calls use up the rest, and the
    // declaration finds no room.
    for (int i = 0; i < PMSGSLOTS; i++) newpmsg(A, C);
    EXPECT_EQ(declarewar(A, B), -1);
}

// Two proposals reach A and only C's is answered, which leaves one open. Mode 0 just counts it;
// mode 1 also sends the refusal, after which nothing is left to count.
TEST_F(Diplomacy, UnansweredProposalsAreRefused)
{
    int m = newmsg(B, A, 20, 0);
    t2msg(m, "proposal");
    m = newmsg(C, A, 20, 0);
    t2msg(m, "proposal");
    ASSERT_GE(acceptnap(A, C), 0);
    EXPECT_EQ(unansweredmissives(A, 0), 1);
    EXPECT_EQ(countpmsg(A, B, pm_decline), 0);
    EXPECT_EQ(unansweredmissives(A, 1), 1);
    EXPECT_EQ(countpmsg(A, B, pm_decline), 1);
    EXPECT_EQ(unansweredmissives(A, 0), 0);
}

TEST_F(Diplomacy, MovesIntoAPactPartnersProvinceBreakThePact)
{
    // Only the first commander counts: he alone moves into the land of a pact partner. Mode 0
    // reports the breach and leaves his order standing.
    setwarlevel(A, B, WL_PACT);
    commander(0, A, 1, ho_move, 2);  // into B's province
    commander(1, A, 1, ho_move, 1);  // its own
    commander(2, A, 1, ho_move, 3);  // C: no pact
    EXPECT_EQ(napviolation(A, 0), 1);
    EXPECT_EQ(com[0].hostorder, ho_move);
}

// One fixture for each kind of order in the table, in each mode.
TEST_F(Diplomacy, NapViolationByOrderKindAndMode)
{
    constexpr int RIT = 700;
    const struct {
        const char *what;
        // Move, pillage and sneak attack name their target in arg0, so the commander starts at
        // home in province 1. Storm, assassinate and uprising act where he stands, so he starts in
        // B's province 2.
        int order, lnr, arg0, arg2;
    } rows[] = {
        {"move", ho_move, 1, 2, 0},
        {"pillage", ho_pillage, 1, 2, 0},
        {"sneak attack", ho_sneakattack, 1, 2, 0},
        {"storm", ho_stormcastle, 2, 0, 0},
        {"assassinate", ho_assassinate, 2, 0, 0},
        {"uprising", ho_uprising, 2, 0, 0},
        {"ritual", ho_ritual, 1, RIT, 2},
    };
    for (const auto &r : rows) {
        for (int mode = 0; mode <= 2; mode++) {
            // The framework runs SetUp once per test, but modes 1 and 2 change orders and levels.
            // Without a fresh world each mode would begin with what the last one left.
            SetUp();
            clearspell(RIT);
            spell[RIT].effect = 10037;
            spell[RIT].path[0] = 0;
            spell[RIT].path[1] = -1;
            setwarlevel(A, B, WL_PACT);
            commander(0, A, r.lnr, r.order, r.arg0, r.arg2);
            EXPECT_EQ(napviolation(A, mode), 1) << r.what << " mode " << mode;
            const int wl = rawwarlevel(A, B);
            // Mode 0 only reports, mode 1 turns the order into defend and keeps the pact, and mode
            // 2 keeps the order and drops the level to WL_AFTERPACT.
            EXPECT_EQ(wl, mode == 2 ? WL_AFTERPACT : WL_PACT) << r.what << " mode " << mode;
            const int wantorder = mode == 1 ? int(ho_defend) : r.order;
            EXPECT_EQ(com[0].hostorder, wantorder) << r.what;
            // Free to attack once the level is ordinary.
            EXPECT_EQ(napviolation(A, 0), mode == 2 ? 0 : mode == 1 ? 0 : 1) << r.what;
        }
    }
    // A ritual of no hostile effect, or one at the nation's own land, breaks nothing.
    SetUp();
    // The ritual still aims at B's province under a pact, so only the changed effect number can
    // bring the count to 0.
    clearspell(RIT);
    spell[RIT].effect = 10001;
    setwarlevel(A, B, WL_PACT);
    commander(0, A, 1, ho_ritual, RIT, 2);
    EXPECT_EQ(napviolation(A, 0), 0);
}

}  // namespace
