// Fog of war: what each nation knows and sees of each province, source by
// source, in combination, at the edges, and the kept answers against the
// plain rule over seeded worlds.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/world/fixture_fog.h"
#include "world/orders/infolevel.h"
#include "world/provinces/teamreach.h"

using namespace fogfx;

namespace {

// Nations 8 to 11 form two teams of two, set up by Fog::SetUp, so a row can put a source with the
// asker, an ally, a rival or the rival's mate and show whose sources count.
constexpr int A = 8;    // the nation asking
constexpr int ALLY = 9; // on A's team
constexpr int B = 10;   // a rival
constexpr int BMATE = 11;  // on B's team
constexpr int P = 1;    // the province asked about
constexpr int Q = 2;    // its neighbour, when linked
constexpr int R = 3;    // two steps away, when linked

// Fixture for the fog tests: a blank world with two teams, A leading ALLY and B leading BMATE.
// Tests add their own land, commanders, enchantments and reports, then question through ask, which
// holds the kept answer against the plain rule each time.
class Fog : public testing::Test {
protected:
    // The table tests also call this by hand before each row, so it has to give a fresh world
    // every time. Anything a row changes that blankworld does not reset would leak into the next
    // row.
    void SetUp() override
    {
        blankworld(12, 15, 0);
        playnation(A);
        playnation(ALLY, A);
        playnation(B);
        playnation(BMATE, B);
    }
    // The mask after the world was set up, checked against the plain rule.
    uint32_t ask(int lnr, int nat = A)
    {
        // The clear comes first because infolevel keeps its answers: after a change to the world,
        // a second question would otherwise give the old mask. A test of the keeping itself must
        // therefore call infolevel directly and not this.
        clearinfocache();
        const uint32_t v = infolevel(lnr, nat);
        // A mismatch is recorded but does not stop the test, so the caller still gets the mask and
        // can report which row it came from.
        EXPECT_EQ(v, infolevel_plain(lnr, nat)) << "province " << lnr << " nation " << nat;
        return v;
    }
};

// One row of the source table. make changes the blank world of SetUp, then the mask of P for A has
// to equal expect in full, so a bit too many fails just as a missing one does.
struct sourcecase {
    const char *name;
    std::function<void()> make;
    uint32_t expect;  // of province P for nation A
};

// Lays nat's dominion over one province. The default strength of 2 is simply above zero; a
// strength of 0 covers nothing even when the nation is named, which one row below checks.
void dominionof(int lnr, int nat, int str = 2)
{
    land[lnr].domnation = int16_t(nat);
    land[lnr].domstr = int8_t(str);
}

TEST_F(Fog, EachSourceGivesExactlyItsBits)
{
    // Each expected mask is spelled as one number per source, joined with |, so that a row shows
    // what each source adds. The spy row is 0x4C347 for being present joined with 0xA38 for
    // spying, which makes 0x4CB7F.
    const sourcecase cases[] = {
        {"nothing at all", [] {}, 0},
        {"death sense: a death mage present", [] { mkcom(0, mon_plain, A, P, 1); }, 0x4C347 | 0x400},
        {"death sense: a priest who raises the dead",
         [] {
             // The nation's attribute turns the priest into a source of death sense. He has no
             // death magic himself, so bit 0x400 can only come from the raising, next to the
             // 0x10080 of a priest.
             nationattr(A, nk_priestreanim, 1);
             mkcom(0, mon_plain, A, P, 0, 2);
         },
         0x4C347 | 0x10080 | 0x400},
        {"a rival's death mage there tells A nothing", [] { mkcom(0, mon_plain, B, P, 1); }, 0},
        {"team land: A's own",
         [] {
             // The fort goes to the rival so that only the land counts. With both in the team's
             // hands the mask would gain the bits of a team fort as well, as the row for both
             // shows.
             land[P].owner = A;
             land[P].fortowner = B;
         },
         0x1CADB},
        {"team land: an ally's",
         [] {
             // The same as A's own land: ownership counts by team, so the ally's province gives
             // the identical mask.
             land[P].owner = ALLY;
             land[P].fortowner = B;
         },
         0x1CADB},
        {"team fort",
         [] {
             // The mirror of the rows above: the rival owns the land and only the fort is the
             // team's, which keeps the fort's mask apart from the land's.
             land[P].owner = B;
             land[P].fortowner = A;
         },
         0x1C0FF},
        {"owned and fortified by the team", [] { land[P].owner = land[P].fortowner = ALLY; }, 0x1CADB | 0x1C0FF},
        {"known", [] { land[P].knows[A] = 1; }, 0x4000},
        {"known by another nation only", [] { land[P].knows[B] = 1; }, 0},
        {"world sight of A's", [] { putench(0, 15, -1, A); }, 0x1C069},
        {"world sight of an ally's", [] { putench(0, 15, -1, ALLY); }, 0x1C069},
        {"world sight of a rival's", [] { putench(0, 15, -1, B); }, 0},
        {"province sight", [] { putench(0, 36, P, A); }, 0x5D07F},
        {"province sight, the second kind", [] { putench(0, 37, P, ALLY); }, 0x5D07F},
        {"province sight of a rival's", [] { putench(0, 36, P, B); }, 0},
        {"province sight on another province", [] { putench(0, 36, Q, A); }, 0},
        {"own dominion", [] { dominionof(P, A); }, 0x1C0CB},
        {"dominion death sense",
         [] {
             // Death sense through dominion needs both halves: the dominion gives 0x1C0CB, and the
             // attribute adds only 0x400 on top.
             dominionof(P, A);
             nationattr(A, nkey::domdeathsense, 1);
         },
         0x1C0CB | 0x400},
        {"a rival's dominion", [] { dominionof(P, B); }, 0},
        {"a dominion of strength 0 covers nothing", [] { dominionof(P, A, 0); }, 0},
        {"commander present", [] { mkcom(0, mon_plain, A, P); }, 0x4C347},
        {"an ally's commander is not A's", [] { mkcom(0, mon_plain, ALLY, P); }, 0},
        {"a fallen commander",
         [] {
             // Commander 0 leads unit 1000 in this fixture. With its hit points at 0 he still
             // stands in P, but he no longer counts as present.
             mkcom(0, mon_plain, A, P);
             unit[1000].hp = 0;
         },
         0},
        {"spy", [] { mkcom(0, mon_spy, A, P); }, 0x4C347 | 0xA38},
        {"priest", [] { mkcom(0, mon_plain, A, P, 0, 1); }, 0x4C347 | 0x10080},
        {"population spy", [] { mkcom(0, mon_popspy, A, P); }, 0x4C347 | 0x808},
        {"a spy counts no people as well", [] { mkcom(0, mon_both, A, P); }, 0x4C347 | 0xA38},
        {"scouting report", [] { putreport(0, 5, A, P); }, 0x1003},
        {"allied scouting report", [] { putreport(0, 8, A, P); }, 0x1003},
        {"detailed scouting report", [] { putreport(0, 5, A, P, 4); }, 0x1003 | 0x2200},
        {"the own report holds over an ally's detailed one",
         [] {
             // The ally's detailed report takes the earlier slot, so a rule that used the first
             // report it found would fail here. A's own plain report decides alone: 0x1003,
             // without the 0x2200 that detail would add.
             putreport(0, 8, A, P, 4);
             putreport(1, 5, A, P);
         },
         0x1003},
        {"a report to another nation", [] { putreport(0, 5, B, P, 4); }, 0},
        {"neighbour seen",
         [] {
             // The provinces of this row border each other only through link. The commander stands
             // in Q, so what P gets is purely what spreads over the border.
             link(P, Q);
             mkcom(0, mon_plain, A, Q);
         },
         0xC001},
        {"neighbour seen: an owned neighbour",
         [] {
             link(P, Q);
             land[Q].owner = A;
         },
         0xC001},
        {"neighbour in own dominion",
         [] {
             // Dominion next door spreads less than a neighbour that is owned or holds a
             // commander: 0x4080 against 0xC001, so P is known but bit 0 stays clear.
             link(P, Q);
             dominionof(Q, A);
         },
         0x4080},
        {"a neighbour's own neighbour is not seen",
         [] {
             // P and R touch only through Q. Nothing of A's is in Q, so a spread that ran on from
             // neighbour to neighbour would show up here as a mask other than 0.
             link(P, Q);
             link(Q, R);
             mkcom(0, mon_plain, A, R);
         },
         0},
    };
    // Each row starts from a new world because make only adds things. The text after << is worked
    // out only when the comparison fails, so the second ask costs nothing in a passing run.
    for (const sourcecase &c : cases) {
        SetUp();
        c.make();
        EXPECT_EQ(ask(P), c.expect) << c.name << ": 0x" << std::hex << ask(P);
    }
}

TEST_F(Fog, TheNeighbourGivesOnlyItsSpreadNotItsOtherBits)
{
    link(P, Q);
    // One commander who is a spy, has death magic and is a priest, so Q collects four separate
    // groups of bits. P next door must still get the same 0xC001 that a plain commander in Q would
    // give.
    mkcom(0, mon_spy, A, Q, 1, 1);
    EXPECT_EQ(ask(Q), 0x4C347u | 0xA38 | 0x10080 | 0x400);
    EXPECT_EQ(ask(P), 0xC001u);
}

TEST_F(Fog, TheEraReachesTeamLand)
{
    // One row of the reach table: the era sets how many steps away team land may lie and still
    // make a province known. Era 2 reaches two steps, era 3 three, and era 1 none.
    struct eracase {
        const char *name;
        int era;
        std::function<void()> make;
        uint32_t expect;
    };
    // Provinces 1 - 2 - 3 - 4 in a row; 5 sea.
    const eracase cases[] = {
        {"era 1 knows nothing by reach", 1, [] { land[3].owner = A; }, 0},
        {"era 2: two steps", 2, [] { land[3].owner = A; }, 0x4000},
        {"era 2: three steps are too far", 2, [] { land[4].owner = A; }, 0},
        {"era 3: three steps", 3, [] { land[4].owner = A; }, 0x4000},
        {"era 2: an ally's land", 2, [] { land[3].owner = ALLY; }, 0x4000},
        {"era 2: not across an impassable border", 2,
         [] {
             // link(1, 2) runs before the other links, so slot 0 on both sides is the border
             // between 1 and 2. Closing it cuts the only way to 3, although 3 is just two steps
             // off and would count in era 2.
             for (int i = 0; i < MAXNBR; i++) landmap[1].nbrflag[i] = landmap[2].nbrflag[i] = 0;
             landmap[1].nbrflag[0] = bf_impassable;
             landmap[2].nbrflag[0] = bf_impassable;
             land[3].owner = A;
         },
         0},
        {"era 2: the first step may go to sea", 2,
         [] {
             // A second way out of P, away from the row of land: 1 to 5 goes from land to sea and
             // 5 to 6 stays at sea. Owning 6, two steps off, makes P known.
             link(P, 5);
             link(5, 6);
             landmap[5].terrain = landmap[6].terrain = tmask(tb_sea);
             land[6].owner = A;
         },
         0x4000},
        {"era 2: but not on from the sea to land", 2,
         [] {
             // The same path, but 6 stays land. The second step would go from sea back to land,
             // which the search refuses, so the distance of two does not help.
             link(P, 5);
             link(5, 6);
             landmap[5].terrain = tmask(tb_sea);
             land[6].owner = A;
         },
         0},
    };
    // The order in the loop matters: SetUp gives a blank map, the links build the row of
    // provinces, and make comes last because one row overwrites border flags that link has
    // written.
    for (const eracase &c : cases) {
        SetUp();
        link(1, 2);
        link(2, 3);
        link(3, 4);
        gameinfo.era = int16_t(c.era);
        c.make();
        // Province 1 sees nothing of its own; only the reach can make it known.
        const uint32_t v = ask(P);
        // Only the known bit is compared. The rest of the mask is held against the plain rule
        // inside ask.
        EXPECT_EQ(v & 0x4000, c.expect) << c.name;
    }
}

TEST_F(Fog, DisguiseShowsTheSecondName)
{
    // One row of the disguise table. nat is the nation that asks and is A unless a row names
    // another, which lets two rows ask about the same world from both sides of a disguise.
    struct disguisecase {
        const char *name;
        std::function<void()> make;
        uint32_t expect;
        int nat = A;
    };
    // Bit 0x20000 tells that the second name is shown. It comes up when the asker knows the
    // province only from afar and another team's dominion hides it; 0x24000 is that bit with the
    // known bit 0x4000. The rows then add one source at a time to find which ones see through.
    const disguisecase cases[] = {
        {"a known province in a disguising rival's dominion",
         [] {
             land[P].knows[A] = 1;
             dominionof(P, B);
             nationattr(B, nkey::domdisguise, 1);
         },
         0x24000},
        {"the rival's dominion without the power", [] {
             land[P].knows[A] = 1;
             dominionof(P, B);
         },
         0x4000},
        {"a commander there sees through it",
         [] {
             land[P].knows[A] = 1;
             dominionof(P, B);
             nationattr(B, nkey::domdisguise, 1);
             mkcom(0, mon_plain, A, P);
         },
         0x4C347},
        {"a scouting report alone is fooled",
         [] {
             // A knows nothing of P beforehand, so the mask holds only the report's 0x1003 and the
             // disguise, without the known bit.
             dominionof(P, B);
             nationattr(B, nkey::domdisguise, 1);
             putreport(0, 5, A, P);
         },
         0x1003 | 0x20000},
        {"a detailed report sees through it",
         [] {
             // Detail of 1 is already enough: the report gains 0x2200 and the disguise bit goes,
             // with all else as in the row before.
             dominionof(P, B);
             nationattr(B, nkey::domdisguise, 1);
             putreport(0, 5, A, P, 1);
         },
         0x1003 | 0x2200},
        {"a team province next door sees through it",
         [] {
             // P is known, disguised and next to an ally's land. The neighbour's spread lifts the
             // disguise; the 0x4000 for knowing P is already part of 0xC001.
             land[P].knows[A] = 1;
             dominionof(P, B);
             nationattr(B, nkey::domdisguise, 1);
             link(P, Q);
             land[Q].owner = ALLY;
             land[Q].fortowner = B;
         },
         0xC001 | 0x4000},
        {"world sight sees through it",
         [] {
             land[P].knows[A] = 1;
             dominionof(P, B);
             nationattr(B, nkey::domdisguise, 1);
             putench(0, 15, -1, A);
         },
         0x1C069 | 0x4000},
        {"a team's own disguise does not fool the team",
         [] {
             // Both ALLY and B know P, so this row and the next ask about one and the same world.
             // ALLY shares A's dominion as a team member and gets 0x1C0CB without the disguise
             // bit.
             land[P].knows[ALLY] = 1;
             land[P].knows[B] = 1;
             dominionof(P, A);
             nationattr(A, nkey::domdisguise, 1);
         },
         0x1C0CB, ALLY},
        {"while it fools the rival",
         [] {
             land[P].knows[ALLY] = 1;
             land[P].knows[B] = 1;
             dominionof(P, A);
             nationattr(A, nkey::domdisguise, 1);
         },
         0x24000, B},
        {"the mirage of the dominion's team",
         [] {
             // The enchantment belongs to BMATE and the dominion to B. They are different nations
             // of one team, so the mirage covers P just as B's own power would.
             land[P].knows[A] = 1;
             dominionof(P, B);
             putench(0, 53, -1, BMATE);
         },
         0x24000},
        {"the mirage of A's own team",
         [] {
             // The same mirage from the asker's side of the war: its holder is not on the team
             // whose dominion lies on P, so nothing is hidden.
             land[P].knows[A] = 1;
             dominionof(P, B);
             putench(0, 53, -1, ALLY);
         },
         0x4000},
        {"the mirage needs a dominion to hide in",
         [] {
             land[P].knows[A] = 1;
             putench(0, 53, -1, BMATE);
         },
         0x4000},
    };
    for (const disguisecase &c : cases) {
        SetUp();
        c.make();
        EXPECT_EQ(ask(P, c.nat), c.expect) << c.name << ": 0x" << std::hex << ask(P, c.nat);
    }
}

TEST_F(Fog, Combinations)
{
    // Own dominion beside a seen neighbour: the dominion already shows all
    // that a neighbour could add.
    link(P, Q);
    // Q has A's commander and would spread 0xC001 to P. All three of those bits are in 0x1C0CB
    // already, so the mask of P stays the dominion's own, while Q gains 0x4080 from P.
    dominionof(P, A);
    mkcom(0, mon_plain, A, Q);
    EXPECT_EQ(ask(P), 0x1C0CBu);
    EXPECT_EQ(ask(Q), 0x4C347u | 0x4080);

    // World sight inside and outside own dominion.
    SetUp();
    putench(0, 15, -1, ALLY);
    dominionof(P, A);
    // World sight and own dominion together show more than the two masks joined. Of 0x40816, the
    // bits 0x40000, 0x800, 0x10 and 0x4 come from neither source alone, and Q outside the dominion
    // gets none of them.
    EXPECT_EQ(ask(P), 0x1C069u | 0x40816 | 0x1C0CB);
    EXPECT_EQ(ask(Q), 0x1C069u);

    // Province sight with a detailed report and A's spy there.
    SetUp();
    // Three sources that do not shut each other out: the result is the plain union of their masks,
    // with no extra bits for meeting in one province.
    putench(0, 36, P, A);
    putreport(0, 5, A, P, 2);
    mkcom(0, mon_spy, A, P);
    EXPECT_EQ(ask(P), 0x5D07Fu | 0x1003 | 0x2200 | 0x4C347 | 0xA38);
}

TEST_F(Fog, OwnedAndFortifiedByTheTeamCountsNoCommanders)
{
    // A spy would be hard to miss by his own bits, since 0xA38 lies wholly within 0x1CADB joined
    // with 0x1C0FF. The bits to watch are 0x40000 and 0x100 of a commander present, which the
    // expected mask lacks.
    land[P].owner = land[P].fortowner = A;
    mkcom(0, mon_spy, A, P, 1);
    // Counted, the commander would show the battles (bit 18); only death
    // sense comes through, its scan is not the commander flags'.
    EXPECT_EQ(ask(P), 0x1CADBu | 0x1C0FF | 0x400);
}

TEST_F(Fog, ACaveWallIsDarkToEveryone)
{
    landmap[P].terrain = tmask(tb_cavewall);
    land[P].owner = land[P].fortowner = A;
    mkcom(0, mon_plain, A, P);
    EXPECT_EQ(ask(P), 0u);
    // The dark wall ranks even above a decided game, which shows other provinces in full: with a
    // winner set the answer is still 0.
    gameinfo.research2 = int8_t(B);
    EXPECT_EQ(ask(P), 0u);
}

TEST_F(Fog, TheGameDecidedShowsEverythingAlike)
{
    // A's land, a link and a rival's spy would give the four nations different masks in a running
    // game. With a winner set, every nation gets the same 0x1CCFF for all twelve provinces.
    link(P, Q);
    land[Q].owner = A;
    mkcom(0, mon_spy, B, Q);
    gameinfo.research2 = int8_t(B);
    for (int n : {A, ALLY, B, BMATE})
        for (int l = 1; l <= 12; l++) EXPECT_EQ(ask(l, n), 0x1CCFFu) << l << " for " << n;
    // The horrors winning decides it too.
    gameinfo.research2 = -2;
    // A winner of -2 counts as much as a nation's number, so a check for positive numbers alone
    // would not do. Province 0 and nation -1 keep their answer of 0 even now.
    EXPECT_EQ(ask(P), 0x1CCFFu);
    EXPECT_EQ(ask(0), 0u);
    EXPECT_EQ(ask(P, -1), 0u);
}

TEST_F(Fog, BadQuestionsAnswerNothingOrStop)
{
    // A owns P, so an answer of 0 for a bad nation comes from refusing the question and not from a
    // world with nothing to see.
    land[P].owner = A;
    EXPECT_EQ(infolevel(0, A), 0u);
    EXPECT_EQ(infolevel(P, -1), 0u);
    EXPECT_EQ(infolevel(P, MAXNATIONS), 0u);
    EXPECT_EQ(infolevel(P, 100000), 0u);
    EXPECT_EQ(infolevel_plain(P, MAXNATIONS), 0u);
    EXPECT_EQ(landunitflags(P, MAXNATIONS), 0);
    // landunitflags answers 0 for a province past the table, where infolevel ends the program.
    // Callers of the two cannot count on the same treatment.
    EXPECT_EQ(landunitflags(MAXLAND, A), 0);
    // The call runs in a child process, so its exit with code 1 does not end the test run.
    // Province 0 is a quiet 0, but anything below it or from MAXLAND on stops.
    EXPECT_EXIT(infolevel(MAXLAND, A), testing::ExitedWithCode(1), "infolevel: bad lnr");
    EXPECT_EXIT(infolevel(-1, A), testing::ExitedWithCode(1), "infolevel: bad lnr");
    EXPECT_EXIT(infolevel_plain(MAXLAND, A), testing::ExitedWithCode(1), "infolevel: bad lnr");
    // A neighbour list that points past the map is passed over.
    landmap[P].nbr[0] = int16_t(MAXLAND + 5);
    landmap[P].nbr[1] = Q;
    land[Q].owner = A;
    EXPECT_EQ(ask(P) & 0xC001, 0xC001u);
}

TEST_F(Fog, AnswersAreKeptUntilTheCacheIsCleared)
{
    land[P].knows[A] = 1;
    EXPECT_EQ(ask(P), 0x4000u);
    land[P].owner = A;
    land[P].fortowner = A;
    // infolevel is called directly from here on, because ask would clear the cache and hide the
    // keeping. The land and fort changed hands after the first answer, yet the old 0x4000 stands
    // until the clear.
    EXPECT_EQ(infolevel(P, A), 0x4000u) << "kept";
    clearinfocache();
    EXPECT_EQ(infolevel(P, A), 0x1CADBu | 0x1C0FF | 0x4000) << "worked out again";
    land[P].owner = land[P].fortowner = 0;
    EXPECT_EQ(infolevel(P, A), 0x1CADBu | 0x1C0FF | 0x4000) << "and kept again";
    // Each nation keeps its own answer.
    EXPECT_EQ(infolevel(P, B), 0u);
    // B's question came in between and got 0. A's kept mask is untouched by it, so the answers are
    // stored by nation as well as by province.
    EXPECT_EQ(infolevel(P, A), 0x1CADBu | 0x1C0FF | 0x4000);
    // A winner found after an answer was kept does not change it until the
    // next clear; then every province shows all.
    gameinfo.research2 = int8_t(B);
    EXPECT_EQ(infolevel(P, A), 0x1CADBu | 0x1C0FF | 0x4000);
    clearinfocache();
    EXPECT_EQ(infolevel(P, A), 0x1CCFFu);
}

TEST_F(Fog, UnitFlagsFollowTheCommandersInOrder)
{
    // One row of the flag table. The result joins 1 for a commander there, 2 for a spy, 4 for a
    // priest and 8 for a counter of people, and it depends on the order of the commanders.
    struct flagcase {
        const char *name;
        std::function<void()> make;
        int expect;
    };
    const flagcase cases[] = {
        {"none", [] {}, 0},
        {"one soldier", [] { mkcom(0, mon_plain, A, P); }, 1},
        {"a counter of people, then a spy", [] {
             // The counter is commander 0 and is met before the spy, so his 8 is set before the 2:
             // 1 + 2 + 8 = 11. With the two swapped, as in the next row, the spy comes first and
             // the counter adds nothing, leaving 3.
             mkcom(0, mon_popspy, A, P);
             mkcom(1, mon_spy, A, P);
         },
         1 | 2 | 8},
        {"a spy, then a counter of people", [] {
             mkcom(0, mon_spy, A, P);
             mkcom(1, mon_popspy, A, P);
         },
         1 | 2},
        {"a priest and a counter of people", [] {
             // Unlike a spy, a priest does not keep a later counter of people from being noted: 1
             // + 4 + 8 = 13.
             mkcom(0, mon_plain, A, P, 0, 1);
             mkcom(1, mon_popspy, A, P);
         },
         1 | 4 | 8},
        {"the look ends at a spy priest", [] {
             // Once spy and priest are both found the search is over, so the counter behind them
             // leaves no mark: 1 + 2 + 4 = 7.
             mkcom(0, mon_spy, A, P, 0, 1);
             mkcom(1, mon_popspy, A, P);
         },
         1 | 2 | 4},
        {"a rival's spy", [] { mkcom(0, mon_spy, B, P); }, 0},
        {"A's spy elsewhere", [] { mkcom(0, mon_spy, A, Q); }, 0},
    };
    for (const flagcase &c : cases) {
        SetUp();
        c.make();
        // landunitflags is not reached through ask here, so the clear that ask would do has to be
        // made by hand after the commanders are placed.
        clearinfocache();
        EXPECT_EQ(landunitflags(P, A), c.expect) << c.name;
    }
}

TEST_F(Fog, KeptAnswersEqualThePlainRuleOverSeededWorlds)
{
    // Tallies of the kinds of answer met. They guard the test itself: if seedworld came to make
    // dull worlds, the two rules could agree on zeros everywhere and prove little.
    int decided = 0, seen = 0, disguised = 0, reached = 0;
    for (uint64_t seed = 1; seed <= 40; seed++) {
        seedsize z;
        seedworld(seed, z);
        // Seeds 10, 20, 30 and 40 play out a decided game. The winner has to be set before the
        // clear below, since a winner found later does not change kept answers.
        if (seed % 10 == 0) {
            gameinfo.research2 = int8_t(5);
            decided++;
        }
        clearinfocache();
        // Nations in a scattered order, so kept answers of one never serve
        // another.
        for (int k = 0; k < z.nations + 2; k++) {
            // With five seeded nations the remainder is taken by 7 and the order is 5, 8, 11, 7,
            // 10, 6, 9. The two numbers beyond z.nations lie past the range that the second pass
            // asks about.
            const int n = 5 + (k * 3) % (z.nations + 2);
            for (int l = 1; l <= z.lands; l++) {
                const uint32_t v = infolevel(l, n);
                // The first mismatch ends the test here, since one wrong rule could otherwise
                // print thousands of lines. The seed in the message is enough to build the same
                // world again.
                ASSERT_EQ(v, infolevel_plain(l, n)) << "seed " << seed << " province " << l << " nation " << n;
                seen += (v & 1) != 0;
                disguised += (v & 0x20000) != 0;
                // Counts provinces that are known and nothing more in an era where reach works,
                // the answer that reach gives when no other source applies.
                reached += gameinfo.era > 1 && v == 0x4000;
            }
        }
        // Asked again, in the other order, the kept answers stand.
        for (int l = z.lands; l >= 1; l--)
            for (int n = 5; n < 5 + z.nations; n++) ASSERT_EQ(infolevel(l, n), infolevel_plain(l, n));
    }
    // The worlds did bring every kind of answer about.
    EXPECT_GT(decided, 0);
    EXPECT_GT(seen, 1000);
    EXPECT_GT(disguised, 10);
    EXPECT_GT(reached, 10);
}

// ---- How far team land lies ----

TEST_F(Fog, NearTeamLand)
{
    // 1 - 2 - 3 - 4 land; 2 - 5 sea - 6 sea; 4 | 7 across an impassable border.
    link(1, 2);
    link(2, 3);
    link(3, 4);
    link(2, 5);
    link(5, 6);
    link(4, 7, bf_impassable);
    landmap[5].terrain = landmap[6].terrain = tmask(tb_sea);
    // One row of the distance table: owned is the only province A holds, from and steps are the
    // question, and expect is the province found, or -1 for none.
    struct reachcase {
        const char *name;
        int owned, from, steps, expect;
    };
    // Steps of 100 and more choose a search that may leave land for the sea on its first step:
    // from 2 to 5 fails with 1 and succeeds with 100. Later steps keep to the kind of ground
    // reached, so from sea province 6 the way over 5 and 2 to land province 3 is closed.
    const reachcase cases[] = {
        {"steps 0: the province itself", 1, 1, 0, 1},
        {"steps 0: nothing else", 2, 1, 0, -1},
        {"one step on land", 2, 1, 1, 2},
        {"two steps on land", 3, 1, 2, 3},
        {"two steps are not three", 4, 1, 2, -1},
        {"not from land onto the sea", 5, 2, 1, -1},
        {"but the first step of a 100 search may", 5, 2, 100, 5},
        {"and go on at sea", 6, 2, 102, 6},
        {"but not back onto land after it", 3, 6, 102, -1},
        {"never across an impassable border", 7, 4, 3, -1},
        {"a province outside the map", 1, MAXLAND, 5, -1},
        {"deep searches end", 4, 1, 99, 4},
    };
    for (const reachcase &c : cases) {
        // Only one province may be owned per row, or the search could stop at land left over from
        // the row before.
        for (int l = 1; l <= 7; l++) land[l].owner = 0;
        land[c.owned].owner = A;
        EXPECT_EQ(nearteamland(A, c.from, c.steps), c.expect) << c.name;
        // B's team owns nothing, so the same question has to run through to its end and give -1.
        // For the row of 99 steps this also shows that borders leading back and forth do not keep
        // the search going for ever.
        EXPECT_EQ(nearteamland(B, c.from, c.steps), -1) << c.name;
    }
    // An ally's province is team land; the first found is given.
    for (int l = 1; l <= 7; l++) land[l].owner = 0;
    // Both provinces lie within two steps of 1, but 2 is one step away and 3 is two. The nearer
    // one is returned, whichever was given its owner first.
    land[3].owner = ALLY;
    land[2].owner = ALLY;
    EXPECT_EQ(nearteamland(A, 1, 2), 2);
}

}  // namespace
