/*
 * Runs single event rows through processevent and checks what they leave behind in gold,
 * provinces, units, messages, delays and codes. A test builds the small world, fills a row, adds
 * its effects and then processes the row in a chosen province, whose owner receives the result.
 * Effects work in the order they were added, which matters for those that act on later ones.
 * Random results are checked by range, by rate or by counting the generator's draws.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "events/engine/keys.h"
#include "events/engine/process.h"
#include "host/hostbattle.h"
#include "world/tables/item.h"
#include "tests/events/evfix.h"
#include "world/messages/msglist.h"

using namespace evfix;

namespace {

struct Process : ::testing::Test {
    void SetUp() override { build(); }
    // Row 1 is made afresh on each call; otherwise the effects of earlier calls would add up. The
    // answer is the change in A's gold, as province 1 belongs to A.
    int gain(int key, int64_t value)
    {
        row(1, 0);
        addevteff(1, key, value);
        const int before = kingdom[A].gold;
        processevent(1, 1);
        return kingdom[A].gold - before;
    }
};

TEST_F(Process, GoldGiftsKeepToTheirRanges)
{
    std::set<int> seen;
    for (int i = 0; i < 300; i++) {
        const int g = gain(ef::gold, 100);
        // For a value of 100 the plain gift is half of it plus 0 to 99, the bonus the whole of it
        // plus 0 to 99, and the exact gift draws nothing on top.
        EXPECT_GE(g, 50);
        EXPECT_LE(g, 149);
        seen.insert(g);
        EXPECT_EQ(gain(ef::exactgold, 100), 100);
        const int b = gain(ef::goldbonus, 100);
        EXPECT_GE(b, 100);
        EXPECT_LE(b, 199);
    }
    // The range checks alone would pass with a constant gift, so the results must also vary.
    EXPECT_GT(seen.size(), 20u);
}

TEST_F(Process, SpreadValuesDrawTwiceOutsideTwoEvenWhenUnused)
{
    row(1, 0);
    addevteff(1, ef::code, 2);
    // The other nation draws until it finds a rival: count what this
    // province's effects add on top of a row with no effects.
    row(2, 0);
    // The generator is put back to this state before each measurement, so the draws spent on
    // finding a rival are the same every time and cancel out.
    const gamerndstate s = gamernd;
    const int base = DRAWS(processevent(1, 2));
    gamernd = s;
    EXPECT_EQ(DRAWS(processevent(1, 1)), base);
    row(3, 0);
    addevteff(3, ef::code, 3);
    gamernd = s;
    // A value of 2 costs no extra draw, a value of 3 costs two. The code is still exactly 3, so
    // the draws happen without being used, and dropping them would shift every later random
    // result.
    EXPECT_EQ(DRAWS(processevent(1, 3)), base + 2);
    EXPECT_EQ(provcode(1), 3);
}

TEST_F(Process, ChanceNextGuardsOnlyTheNextEffect)
{
    row(1, 0);
    addevteff(1, ef::chancenext, 30);
    addevteff(1, ef::exactgold, 100);
    addevteff(1, ef::exactgold, 1);
    int hits = 0;
    const int n = 1000;
    for (int i = 0; i < n; i++) {
        const int before = kingdom[A].gold;
        processevent(1, 1);
        const int g = kingdom[A].gold - before;
        // The second gift of 1 must come every time. Only the gift of 100 directly after the
        // chance may be missing.
        ASSERT_TRUE(g == 1 || g == 101) << g;
        hits += g == 101;
    }
    // 300 hits are expected, with a standard deviation of about 14.5, so the bounds lie almost
    // five deviations away.
    EXPECT_GT(hits, 230);
    EXPECT_LT(hits, 370);
}

TEST_F(Process, UnrestFallsToZeroAndTheLineShowsTheChange)
{
    row(1, 0, "Riots end.");
    addevteff(1, ef::unrest, -50);
    // Only 20 of the 50 can be taken off, and the message has to report the 20 that really went.
    land[1].unrest = 20;
    processevent(1, 1);
    EXPECT_EQ(land[1].unrest, 0);
    EXPECT_NE(messages(A).find("Unrest -20\n"), std::string::npos) << messages(A);
}

TEST_F(Process, IncscaleRisesAndAtFiveChangesNothing)
{
    row(1, 0);
    addevteff(1, ef::incscale, 2);
    land[1].scale[2] = 2;
    processevent(1, 1);
    EXPECT_EQ(land[1].scale[2], 3);
    EXPECT_NE(messages(A).find("Cold +1\n"), std::string::npos);
    // Five is the end of the scale. The message of the first call is still in the store, so the
    // check below looks for a zero change and not for any Cold line.
    land[1].scale[2] = 5;
    processevent(1, 1);
    EXPECT_EQ(land[1].scale[2], 5);
    EXPECT_EQ(messages(A).find("Cold +0"), std::string::npos) << messages(A);  // no change, no line
}

// An effect line tells what changed with its own sign, and only where
// something did.
TEST_F(Process, EffectLinesShowTheChangeWithItsSignAndOnlyWhenThereIsOne)
{
    const struct {
        const char *what;
        int key;
        int64_t value;
        const char *line;  // nullptr: no line at all
        const char *none;  // a line that must not appear
    } rows[] = {
        {"a loss of gold", ef::exactgold, -102, "Gold -102\n", "Gold +"},
        {"a gift of gold", ef::exactgold, 40, "Gold +40\n", nullptr},
        {"no gold", ef::exactgold, 0, nullptr, "Gold"},
        {"a weaker dominion", ef::incdom, -1, "Dominion -1\n", "Dominion +"},
        {"poorer land", ef::landgold, -5, "Province income -5\n", "+-"},
        {"a smaller tax", ef::taxboost, -10, "Tax -10%\n", "+-"},
        {"no unrest", ef::unrest, 0, nullptr, "Unrest"},
        {"defence already full", ef::defence, 5, nullptr, "Defence"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Rebuilding for each row also clears the messages, so a line from an earlier row cannot
        // satisfy or spoil a later check.
        build();
        kingdom[A].gold = 500;
        land[1].domnation = A;
        land[1].domstr = 3;
        // Defence stands at its limit already, so the gift of 5 in the last row changes nothing
        // and must stay silent.
        land[1].pd = 100;
        land[1].population = 10000;
        row(1, 0, "Something happened.");
        addevteff(1, r.key, r.value);
        processevent(1, 1);
        const std::string m = messages(A);
        if (r.line) {
            EXPECT_NE(m.find(r.line), std::string::npos) << m;
        }
        if (r.none) {
            EXPECT_EQ(m.find(r.none), std::string::npos) << m;
        }
        EXPECT_EQ(m.find("+-"), std::string::npos) << m;
    }
}

// A step that starts below three stops at three however large it is: 2 and 3 end at 3, not 5. From
// three on it can go further, but never past five, so 4 and 2 end at 5. The negative side mirrors
// this.
TEST_F(Process, ScaleChangesSlowDownPastThree)
{
    const struct {
        int cur, step, after;
    } cases[] = {{2, 1, 3}, {2, 3, 3}, {3, 1, 4}, {4, 2, 5}, {5, 1, 5}, {1, 3, 3}, {-2, -3, -3}, {-3, -1, -4}, {-5, -1, -5}};
    for (auto c : cases) {
        land[2].scale[0] = int8_t(c.cur);
        scalechange(2, 0, c.step);
        EXPECT_EQ(land[2].scale[0], c.after) << c.cur << " " << c.step;
    }
}

TEST_F(Process, DelaySchedulesTheNextRowOrSkipsOne)
{
    for (int e = 100; e <= 102; e++) row(e, 0);
    // The delayed row is the one directly after this one, 101, due three turns from now in the
    // same province.
    addevteff(100, ef::delay, 3);
    processevent(1, 100);
    ASSERT_EQ(highestdelayed, 0);
    EXPECT_EQ(delayevt[0], 101);
    EXPECT_EQ(delayturn[0], turn + 3);
    EXPECT_EQ(delaylnr[0], 1);
    // A skip chance of 100 passes over row 101, so the second entry names 102. The entry made by
    // the first call stays in slot 0.
    addevteff(100, ef::delayskip, 100);
    processevent(1, 100);
    EXPECT_EQ(delayevt[1], 102);
}

TEST_F(Process, NotextChangesTheWorldWithoutAMessage)
{
    row(1, 0);
    addevteff(1, ef::notext, 1);
    addevteff(1, ef::exactgold, 40);
    const int msgs = messagecount();
    processevent(1, 1);
    EXPECT_EQ(kingdom[A].gold, 140);
    EXPECT_EQ(messagecount(), msgs);
    // The province's history stays empty too, not only the message list.
    EXPECT_EQ(land[1].eventtext[0], 0);
}

TEST_F(Process, AProvinceEventWritesItsMessageAndHistory)
{
    // The name mark must be replaced in the message and in the history alike.
    row(1, 0, "Rain fell on ##landname##.");
    addevteff(1, ef::exactgold, 5);
    processevent(1, 1);
    const std::string m = messages(A);
    EXPECT_NE(m.find("An unexpected event has occured in Vale 1.\n\n Rain fell on Vale 1."), std::string::npos) << m;
    EXPECT_NE(m.find("##EFF"), std::string::npos);
    EXPECT_NE(m.find("Gold +5\n"), std::string::npos);
    EXPECT_NE(std::string(land[1].eventtext).find("Rain fell on Vale 1."), std::string::npos);
    // The history line is dated as every other date of the game.
    EXPECT_EQ(std::string(land[1].eventtext).rfind(std::string(datestr(turn)) + ":\n", 0), 0u) << land[1].eventtext;
    EXPECT_EQ(evtuses(1), 1);
    EXPECT_EQ(evtfiredturn[1], 1);
    EXPECT_EQ(evtinland[1], 1);
}

// The loop ends at the first gift that leaves the nine gem counts unchanged. The high limit of
// tries only keeps a rare result from failing the test by chance.
TEST_F(Process, TheGroupGiftOfOneToSixCanGiveNothing)
{
    row(1, 0);
    addevteff(1, ef::vis1d6, 51);
    bool nothing = false;
    for (int i = 0; i < 20000 && !nothing; i++) {
        int before = 0, after = 0;
        for (int t = 0; t < 9; t++) before += kingdom[A].gems[t];
        processevent(1, 1);
        for (int t = 0; t < 9; t++) after += kingdom[A].gems[t];
        nothing = after == before;
    }
    EXPECT_TRUE(nothing);
}

TEST_F(Process, TheGroupGiftOfOneToThreeGivesAtLeastOne)
{
    row(1, 0);
    addevteff(1, ef::vis1d3, 51);
    for (int i = 0; i < 500; i++) {
        int before = 0, after = 0;
        for (int t = 0; t < 9; t++) before += kingdom[A].gems[t];
        processevent(1, 1);
        for (int t = 0; t < 9; t++) after += kingdom[A].gems[t];
        ASSERT_GE(after - before, 1);
    }
}

TEST_F(Process, GemLossTakesTheTreasuryFirstThenCommanders)
{
    kingdom[A].gems[0] = 2;
    land[1].lab = 1;
    unitat(0, MON, 1, A);
    comat(0, 0, "Keeper");
    com[0].gems[0] = 10;
    int fromcoms = 0;
    // Of the 5 gems, 2 come from the treasury and the remaining 3 from the commander, who keeps 7.
    // fromcoms reports only his share.
    EXPECT_EQ(gemloss(A, 1, 0, 5, &fromcoms), 5);
    EXPECT_EQ(kingdom[A].gems[0], 0);
    EXPECT_EQ(fromcoms, 3);
    EXPECT_EQ(com[0].gems[0], 7);
    // The treasury is empty by now, so nothing is lost, although the commander still holds 7 gems.
    EXPECT_EQ(gemloss(A, -2, 0, 5, &fromcoms), 0);  // treasury only
}

// 10% of 1000 is 100 leavers, of whom 50 arrive. Both neighbours in the ring start empty, so the
// 50 can be read directly from whichever was chosen, and migrate answers its number.
TEST_F(Process, MigrationMovesHalfTheLeaversToANeighbour)
{
    land[2].population = 1000;
    land[3].population = 0;
    land[1].population = 0;
    const int to = migrate(2, 10);
    ASSERT_TRUE(to == 1 || to == 3);
    EXPECT_EQ(land[2].population, 900);
    EXPECT_EQ(land[to].population, 50);
    // A bad province number stops the program. The death test runs it in a child process, so this
    // world is not touched.
    EXPECT_DEATH(migrate(1990, 10), "migrate: bad lnr");
}

TEST_F(Process, WorldEventsGoToEveryone)
{
    row(1, 12, "The sky darkens.");
    addevteff(1, ef::worldincdom, -1);
    land[4].domstr = 1;
    // Dominion falling from 1 to 0 also has to clear its nation to -1; a strength of zero may not
    // keep an owner.
    land[4].domnation = A;
    processevent(1, 1);
    EXPECT_EQ(land[4].domstr, 0);
    EXPECT_EQ(land[4].domnation, -1);
    EXPECT_NE(messages(-2).find("A worldwide event has occured.\n\n The sky darkens."), std::string::npos);
    EXPECT_EQ(evtuses(1), 0);  // world rows count where they are scheduled
}

TEST_F(Process, CodesVariablesAndCodeDelays)
{
    row(1, 0);
    // The value names the variable and is not an amount: adding the effect twice raises variable 7
    // to 2.
    addevteff(1, ef::incvar, 7);
    addevteff(1, ef::incvar, 7);
    addevteff(1, ef::code, 5);
    addevteff(1, ef::codedelay2, 9);
    processevent(1, 1);
    EXPECT_EQ(evtvar(7), 2);
    EXPECT_EQ(provcode(1), 5);
    // A delayed code uses the same list as delayed rows. The -2 stands where a row number would
    // be, and the code to set waits in delayval.
    EXPECT_EQ(delayevt[0], -2);
    EXPECT_EQ(delayval[0], 9);
    EXPECT_EQ(delayturn[0], turn + 1);
}

TEST_F(Process, BadScaleValuesStop)
{
    row(1, 0);
    addevteff(1, ef::incscale, 6);
    // A value that the effect does not accept ends the program with a message instead of being
    // clamped.
    EXPECT_DEATH(processevent(1, 1), "bad event_incscale");
    EXPECT_DEATH(processevent(1990, 1), "processevent: bad lnr");
}

TEST_F(Process, AProvinceOfNoNationIsLeftAlone)
{
    row(1, 0);
    addevteff(1, ef::exactgold, 5);
    // -1 means no nation at all, unlike 0 for the independents. The event then passes without even
    // a message.
    land[2].owner = -1;
    const int msgs = messagecount();
    processevent(2, 1);
    EXPECT_EQ(messagecount(), msgs);
}

}  // namespace

namespace {

struct ProcessUnits : ::testing::Test {
    void SetUp() override { build(); }
};

// Ownership does not matter: the units of both A and B in province 2 die from the 50 points, and
// the unit in province 3 is not touched. The answer counts the dead.
TEST_F(ProcessUnits, StrikeUnitsHitsEveryLivingUnitAndCountsTheDead)
{
    unitat(0, MON, 2, A, 1);
    unitat(1, MON, 2, B, 1);
    unitat(2, MON, 3, B, 1);
    const int died = strikeunits(2, 50);
    EXPECT_EQ(died, 2);
    EXPECT_LE(unit[0].hp, 0);
    EXPECT_GT(unit[2].hp, 0);
}

TEST_F(ProcessUnits, SinkingDrownsWhoCannotFlee)
{
    row(1, 0);
    addevteff(1, ef::sink, 1);
    unitat(0, MON, 1, A);
    // 2 and 6 are the neighbours of province 1 in the ring. With both in independent hands the
    // unit has nowhere to go.
    land[2].owner = 0;
    land[6].owner = 0;
    processevent(1, 1);
    EXPECT_TRUE(landmap[1].terrain & (uint64_t{1} << 2));
    EXPECT_LE(unit[0].hp, 0);  // no refuge of his nation nearby
    EXPECT_NE(messages(A).find("Province sank and is now under water\n"), std::string::npos);
    EXPECT_NE(messages(A).find("1 units died and 0 units successfully retreated"), std::string::npos) << messages(A);
}

TEST_F(ProcessUnits, NewCommandersAndUnitsJoinTheReceivingNation)
{
    row(1, 0);
    addevteff(1, ef::com1, MON);
    addevteff(1, ef::units1d3, MON);
    processevent(1, 1);
    int coms = 0, units = 0;
    for (int u = 0; u <= highestunit; u++) {
        // Counts only the living in province 1. A unit with a commander number is a commander, the
        // rest are plain units.
        if (unit[u].hp <= 0 || unit[u].lnr != 1) continue;
        (unit[u].cnr >= 0 ? coms : units)++;
        EXPECT_EQ(unit[u].owner, 0);  // no nation effect: the independents
    }
    EXPECT_EQ(coms, 1);
    EXPECT_GE(units, 1);
    EXPECT_LE(units, 3);
}

// tempunits is a switch that works from its place in the row onwards. The commander added before
// it stays for good, while the commander and units after it carry batstate 1.
TEST_F(ProcessUnits, UnitsAfterTempunitsAreSummonedForABattleAndThoseBeforeStay)
{
    row(1, 0);
    addevteff(1, ef::com1, MON);
    addevteff(1, ef::tempunits, 1);
    addevteff(1, ef::com1, MON);
    addevteff(1, ef::units1d3, MON);
    processevent(1, 1);
    int keptcoms = 0, tempcoms = 0, tempunits = 0, keptunits = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != 1) continue;
        if (unit[u].cnr >= 0) (unit[u].batstate == 1 ? tempcoms : keptcoms)++;
        else (unit[u].batstate == 1 ? tempunits : keptunits)++;
    }
    EXPECT_EQ(keptcoms, 1);
    EXPECT_EQ(tempcoms, 1);
    EXPECT_GE(tempunits, 1);
    EXPECT_LE(tempunits, 3);
    EXPECT_EQ(keptunits, 0);
}

TEST_F(ProcessUnits, KilltargKillsTheChosenCommander)
{
    row(1, 0, "##targname## falls.");
    // The target is chosen by the order he carries. The guard's order stays 0, so only the scholar
    // fits, and the test needs no luck to name the victim.
    addevtreq(1, rk::targorder, 4);
    addevteff(1, ef::killtarg, 1);
    unitat(0, MON, 1, A);
    comat(0, 0, "Scholar");
    com[0].hostorder = 4;
    unitat(1, MON, 1, A);
    comat(1, 1, "Guard");
    processevent(1, 1);
    EXPECT_LE(unit[0].hp, 0);
    EXPECT_GT(unit[1].hp, 0);
    // The name must appear although the commander is dead by then.
    EXPECT_NE(messages(A).find("Scholar falls."), std::string::npos);
}

}  // namespace

namespace {

struct Assassination : ::testing::Test {
    void SetUp() override { build(); }
};

TEST_F(Assassination, TheFightTakesPlaceInProvinceZeroAndLeavesItEmpty)
{
    row(1, 0, "An assassin strikes at ##targname##.");
    addevtreq(1, rk::targorder, 4);
    addevteff(1, ef::assowner, B);
    addevteff(1, ef::assassin, MON);
    unitat(0, MON, 1, A, 30);
    comat(0, 0, "Victim");
    com[0].hostorder = 4;
    // Remembered so that the rise of the mark proves that a new unit was made for the fight.
    const int before = highestunit;
    processevent(1, 1);
    EXPECT_GT(highestunit, before);  // the assassin was made
    EXPECT_NE(messages(A).find("Assassination attempt on"), std::string::npos) << messages(A);
    EXPECT_EQ(provbattles[0], 1);
    // Province 0 serves as the battle ground only, so no living unit may be left there, whichever
    // side won.
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp > 0) {
            EXPECT_NE(unit[u].lnr, 0) << u;
        }
    }
    // Either side can win, so the victim's return to province 1 is checked only if he lives.
    if (unit[0].hp > 0) {
        EXPECT_EQ(unit[0].lnr, 1);
    }
}

}  // namespace

namespace {

struct MagicItem : ::testing::Test {
    void SetUp() override { build(); }
};

// The bracket-named item comes even when its path level would make a random
// draw try again.
TEST_F(MagicItem, TheNamedItemIsGivenWhateverItsLevel)
{
    // Looks for the first item with a name, because the text refers to it by name.
    int inr = 1;
    while (!isitemend(inr) && item[inr].name[0] == 0) inr++;
    ASSERT_FALSE(isitemend(inr));
    // The item table comes from data loaded once for the whole program, so the level changed here
    // has to be put back for later tests. Only EXPECT checks follow, and a failing one still
    // reaches the last line.
    const int keep = item[inr].mainlevel;
    item[inr].mainlevel = 7;
    char text[200];
    std::snprintf(text, sizeof text, "A gift: [%s].", item[inr].name);
    row(1, 0, text);
    addevteff(1, ef::magicitem, 9);
    // Emptying the slots makes the gift land in slot 0, where the check expects it.
    for (int s = 0; s < LABITEMS; s++) kingdom[A].labitem[s] = -1;
    processevent(1, 1);
    EXPECT_EQ(kingdom[A].labitem[0], inr);
    EXPECT_NE(messages(A).find(std::string(item[inr].name) + " gained\n"), std::string::npos);
    EXPECT_EQ(messages(A).find("["), std::string::npos);  // the bracketed name is not shown
    item[inr].mainlevel = int8_t(keep);
}

}  // namespace
