// The turn driver's own rules: personality, the best-score rule, orders
// that cannot be taken back, the level's percentage and income, the
// bad-attack step and storming castles.
#include <gtest/gtest.h>

#include <string>

#include "ai/aiservices.h"
#include "ai/values/values.h"
#include "tests/ai/aifx.h"
#include "world/armies/hostorder.h"
#include "orders/rho.h"
#include "world/nations/kinvalues.h"
#include "orders/orderquery.h"
#include "world/provinces/fort.h"

namespace {

using namespace aifx;

// Runs the computer nation's turn driver and its helpers on a ready-made world and checks the
// rules they share. Orders are offered through aigive, which compares the offer with the
// commander's entry in aiscore and replaces order and score only when the offer is higher. That
// table is global, so each test starts with it at 0. The level tests work on the aiset and
// controller fields instead, and the siege tests set one commander against another and compare
// them by comstr.
constexpr int N = 5;  // the first fixture nation
constexpr int CAP = CAPS[0];

// The first commander of the nation other than its god.
int captain(int nat)
{
    // Free slots have a negative unit number, which is tested before unit[] is read.
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && unit[com[c].unr].owner == nat && c != kingdom[nat].god) return c;
    return -1;
}

class AiRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        debuglevel = 0;
        world6(5);
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
    }
};

TEST_F(AiRules, PersonalityIsChosenOnceAndKept)
{
    ASSERT_EQ(kingdom[N].aiset[ai_personality], 0);
    ai_turn(N);
    const int p = kingdom[N].aiset[ai_personality];
    EXPECT_GE(p, 1);
    EXPECT_LE(p, 3);
    // Five more turns under different seeds, so that a choice drawn afresh each turn would be
    // likely to show.
    for (int s = 1; s < 6; s++) {
        setgamernd(s);
        ai_turn(N);
        EXPECT_EQ(kingdom[N].aiset[ai_personality], p);
    }
}

TEST_F(AiRules, HigherScoreWinsAndEqualKeepsTheEarlierPhase)
{
    const int c = captain(N);
    const int nb = CAP + 1;  // the nation's own province beside the capital
    // 10 beats the starting 0, a second 10 and a 9 are refused, and 11 wins: the comparison is
    // strictly greater.
    ASSERT_EQ(aigive(c, 10, ho_patrol), 1);
    EXPECT_EQ(com[c].hostorder, ho_patrol);
    EXPECT_EQ(aigive(c, 10, ho_move, nb), 0) << "an equal score never replaces";
    EXPECT_EQ(com[c].hostorder, ho_patrol);
    EXPECT_EQ(aigive(c, 9, ho_move, nb), 0);
    EXPECT_EQ(aigive(c, 11, ho_move, nb), 1);
    EXPECT_EQ(com[c].hostorder, ho_move);
    EXPECT_EQ(com[c].orderarg[0], nb);
    EXPECT_EQ(aiscore[c], 11);
}

TEST_F(AiRules, AnOrderThatCannotBeTakenBackIsKept)
{
    const int c = captain(N);
    // Work on a fort the computer has begun cannot be called off.
    land[CAP + 1].fortnr = 0;
    unit[com[c].unr].lnr = CAP + 1;
    kingdom[N].gold = 5000;
    // The nation's first fort, buildable in every era.
    const int f = 1;
    ASSERT_GT(canbuildbuilding(N, f, CAP + 1, c), 0);
    // Given directly and not through aigive, so the score stays 0 and even an offer of 1 would win
    // on points. The refusals below therefore come from the order itself.
    ASSERT_EQ(giveorder(c, ho_buildfort, f), go_given);
    land[CAP + 1].fortprogress = 1;  // the work has begun
    for (int score : {1, 1000, 1000000}) {
        EXPECT_EQ(aigive(c, score, ho_patrol), 0);
        EXPECT_EQ(com[c].hostorder, ho_buildfort);
    }
}

TEST_F(AiRules, LevelPercentages)
{
    // Indexed by level; the loop starts at 1, so slot 0 is not read.
    const int expect[7] = {100, 70, 100, 130, 160, 200, 250};
    for (int lv = 1; lv <= 6; lv++) {
        kingdom[N].aiset[ai_level] = static_cast<int16_t>(lv);
        EXPECT_EQ(ailevelpct(N), expect[lv]) << lv;
        EXPECT_EQ(aifactor(N), expect[lv]);
    }
    kingdom[N].aiset[ai_level] = 6;
    kingdom[N].controller = 1;
    EXPECT_EQ(ailevelpct(N), 100) << "a human nation";
    kingdom[N].controller = 2;
    // Nation 4 gets the same controller and level that earn nation N 250, so its 100 comes from
    // its number alone.
    kingdom[4].controller = 2;
    kingdom[4].aiset[ai_level] = 6;
    EXPECT_EQ(ailevelpct(4), 100) << "below the playable nations";
    EXPECT_EQ(ailevelpct(500), 100);
    for (int bad : {0, 7, -1}) {
        kingdom[N].aiset[ai_level] = static_cast<int16_t>(bad);
        // Debug output is on just for this call, so that the warning can be captured.
        debuglevel = 1;
        testing::internal::CaptureStdout();
        EXPECT_EQ(ailevelpct(N), 100);
        const std::string out = testing::internal::GetCapturedStdout();
        debuglevel = 0;
        EXPECT_NE(out.find("*** Warning: bad AI level!!!"), std::string::npos) << bad;
    }
}

TEST_F(AiRules, LevelBonusOnIncome)
{
    land[CAP].population = 20000;
    const int inc = getkinc0(N);
    ASSERT_GT(inc, 0);
    // 77 is a marker: level 2 must leave it alone, the other levels tried here must overwrite it.
    kingdom[N].aiset[ai_levelbonus] = 77;
    kingdom[N].gold = 1000;
    kingdom[N].gems[0] = 3;
    kingdom[N].aiset[ai_level] = 2;
    ailevelbonus(N);
    EXPECT_EQ(kingdom[N].gold, 1000);
    EXPECT_EQ(kingdom[N].gems[0], 3);
    EXPECT_EQ(kingdom[N].aiset[ai_levelbonus], 77) << "Normal leaves the field unwritten";
    kingdom[N].aiset[ai_level] = 5;
    ailevelbonus(N);
    // Level 5 stands at 200 percent, so the extra is one whole income.
    EXPECT_EQ(kingdom[N].gold, 1000 + inc);
    EXPECT_EQ(kingdom[N].aiset[ai_levelbonus], 100);
    kingdom[N].aiset[ai_level] = 1;
    // Level 1 takes 30 percent away, and so little gold brings the floor into play: an income of
    // 200 would cost 60, and 10 - 60 ends at 0, not -50.
    kingdom[N].gold = 10;
    ailevelbonus(N);
    EXPECT_EQ(kingdom[N].gold, std::max(0, 10 - 30 * inc / 100));
    // The loss is not recorded as -30; the field reads 0.
    EXPECT_EQ(kingdom[N].aiset[ai_levelbonus], 0);
    for (int p = 0; p <= 8; p++) EXPECT_GE(kingdom[N].gems[p], 0);
}

TEST_F(AiRules, BadAttacksNeedAPoisonCloud)
{
    debuglevel = 1;
    testing::internal::CaptureStdout();
    ainobadattacks(N);
    const std::string out = testing::internal::GetCapturedStdout();
    debuglevel = 0;
    // The whole output is compared, so any further line would fail the test.
    EXPECT_EQ(out, "ainobadattacks\n  not necessary\n");
}

// The nation owns the province while the enemy still holds the fort.
struct siege {
    // Commander numbers, not unit numbers; def is -1 if nation 7 has no one there.
    int att, def;
};

siege besieged(int walls)
{
    const int l = CAPS[1];  // nation 7's capital, now taken by nation 5
    land[l].owner = N;
    land[l].walls = static_cast<int16_t>(walls);
    const int att = captain(N);
    unit[com[att].unr].lnr = static_cast<int16_t>(l);
    int def = -1;
    for (int c = 0; c <= highestcom; c++) {
        if (com[c].unr < 0 || unit[com[c].unr].owner != 7 || unit[com[c].unr].lnr != l) continue;
        if (def < 0) {
            def = c;
        } else {
            unit[com[c].unr].lnr = CAPS[1] + 1;  // one defender stays
        }
    }
    return {att, def};
}

TEST_F(AiRules, StormingNeedsBreachedWallsAndMoreStrength)
{
    for (int walls : {1, 0, -3}) {
        // The previous round left orders, scores and moved units behind, so each wall value gets a
        // new world.
        world6(5);
        for (int c = 0; c < MAXCOMS; c++) aiscore[c] = 0;
        const siege s = besieged(walls);
        // Read before the call; the expectation is built from them, so it holds whichever side the
        // fixture makes stronger.
        const int a = comstr(s.att), d = comstr(s.def);
        ai_storm(N);
        const bool stormed = com[s.att].hostorder == ho_stormcastle;
        EXPECT_EQ(stormed, walls <= 0 && a > d) << walls << " " << a << " vs " << d;
        if (stormed) {
            EXPECT_EQ(aiscore[s.att], 1000);
        }
    }
}

TEST_F(AiRules, EqualStrengthDoesNotStorm)
{
    const siege s = besieged(0);
    // Only the twin is to be compared, so the original defender leaves too.
    unit[com[s.def].unr].lnr = CAPS[1] + 1;
    for (int k = 0; k < COMSQUADS; k++) com[s.att].squad[k] = -1;
    // A defender made the attacker's twin, alone like him.
    const int twin = newcom(unit[com[s.att].unr].mnr, 7, CAPS[1]);
    ASSERT_GE(twin, 0);
    const int tu = com[twin].unr;
    // The copy brings the besieged province along, which is wanted, but also the attacker's owner
    // and commander number, which must be set back at once.
    unit[tu] = unit[com[s.att].unr];
    unit[tu].owner = 7;
    unit[tu].cnr = twin;
    for (int k = 0; k < ITEMSLOTS; k++) com[twin].itemslot[k] = com[s.att].itemslot[k];
    for (int k = 0; k < COMSQUADS; k++) com[twin].squad[k] = -1;
    // Their places weigh them a little differently: the attacker's hit
    // points close the gap.
    const int tu2 = com[twin].unr, au = com[s.att].unr;
    // Tries 1 to 299 hit points for the attacker and, for each, 1 to 299 for the twin, stopping at
    // the first equal pair. The assertion below catches a search that found none.
    for (int a = 1; a < 300 && comstr(s.att) != comstr(twin); a++) {
        unit[au].hp = static_cast<int16_t>(a);
        for (int t = 1; t < 300 && comstr(s.att) != comstr(twin); t++)
            unit[tu2].hp = static_cast<int16_t>(t);
    }
    ASSERT_EQ(comstr(s.att), comstr(twin));
    ai_storm(N);
    EXPECT_NE(com[s.att].hostorder, ho_stormcastle);
    EXPECT_EQ(aiscore[s.att], 0);
}

}  // namespace
