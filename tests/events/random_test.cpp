/*
 * Runs the monthly event pass rle() and the choosers beneath it on a small world held in globals.
 * Each test starts from build(), writes its own event rows with row, addevtreq and addevteff, sets
 * what it needs of turn, owners and units, and reads the outcome from evtuses, provinces, kingdoms
 * or messages. Rows that must fire anywhere go through anywhere(). Queued events and spell
 * requests are filled in before rle(), which works them off. The last test covers the walk over
 * rows of one rarity, with and without a hold.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "events/delayed.h"
#include "events/engine/keys.h"
#include "events/engine/random.h"
#include "tests/events/evfix.h"
#include "world/game/evtstate.h"
#include "world/tables/event.h"

using namespace evfix;

namespace {

struct Random : ::testing::Test {
    void SetUp() override { build(); }
    // Overwrites the unit's first effect slot. The foresight test passes 100, under which no bad
    // event may come through in 300 tries.
    void foresight(int u, int value)
    {
        unit[u].effkey[0] = 235;
        unit[u].effval[0] = value;
    }
    // Rows every province accepts, of the rarity.
    void anywhere(int e, int rarity)
    {
        row(e, rarity);
        // Without this key a row of ordinary rarity is refused in a province nobody owns.
        addevtreq(e, rk::indepok, 1);
        addevteff(e, ef::notext, 1);
    }
};

TEST_F(Random, GameCreationFiresOnlyPregameRowsAndNoLuck)
{
    anywhere(1, 0);
    anywhere(2, 0);
    addevtreq(2, rk::pregame, 1);
    // Negative rarities are good events and positive ones bad, so rows 3 and 4 would show luck of
    // either kind.
    anywhere(3, -1);
    anywhere(4, 1);
    unitat(0, MON, 1, A);
    unit[0].effkey[0] = 228;  // brings good events every month
    unit[0].effval[0] = 100;
    turn = -1;
    rle();
    EXPECT_EQ(evtuses(1), 0);
    EXPECT_EQ(evtuses(2), 6);  // once in every province
    EXPECT_EQ(evtuses(3), 0);
    EXPECT_EQ(evtuses(4), 0);
    // The same world in an ordinary month: the pregame row stays at 6 uses, while row 1, refused
    // before, now fires.
    turn = 5;
    rle();
    EXPECT_EQ(evtuses(2), 6);
    EXPECT_GT(evtuses(1), 0);
}

// Every living unit on the map draws once for the events units bring,
// whether or not it brings any: the month's luck does not hang on which
// units carry the gift.
TEST_F(Random, EveryUnitOnTheMapDrawsOnceForTheEventsUnitsBring)
{
    // Returns how many random numbers one rle() draws with the thirty units placed at the given
    // province. Both calls use the same world, turn and seed, so subtracting one count from the
    // other leaves just the units' own draws.
    auto month = [&](int where) {
        build();
        turn = 5;
        for (int u = 200; u < 230; u++) unitat(u, MON, where, 0);
        unit[229].hp = 0;  // the dead draw nothing
        setgamernd(77);
        return DRAWS(rle());
    };
    const int away = month(0);  // waiting off the map: no draw
    const int here = month(2);
    // Units 200 to 229 are thirty, less the dead one.
    EXPECT_EQ(here - away, 29);
}

TEST_F(Random, FirstLuckTryChanceFollowsProvincesTurnAndSetting)
{
    for (int l = 1; l <= 6; l++) land[l].owner = A;
    // Ten provinces: four more beyond the fixture's six.
    highestland = 10;
    plane[0].last = 10;
    for (int l = 7; l <= 10; l++) land[l].owner = A;
    turn = 2;
    EXPECT_EQ(luckchance(A, 0), 10);
    EXPECT_EQ(luckchance(A, 1), 10);
    turn = 10;
    // The second argument is the try, counted from 0. At turn 2 tries 0 and 1 both give 10, but at
    // turn 10 the second try rises to 32 against 15 for the first, and try 3 falls to 6.
    EXPECT_EQ(luckchance(A, 0), 15);
    EXPECT_EQ(luckchance(A, 1), 32);
    EXPECT_EQ(luckchance(A, 3), 6);
    turn = 2;
    gameinfo.eventfreq = 2;
    EXPECT_EQ(luckchance(A, 0), 5);
}

TEST_F(Random, MisfortuneMakesBadEventsEightInTen)
{
    land[1].scale[sc_misfortune] = 3;
    misfortune = 10;
    int bad = 0;
    const int n = 4000;
    for (int i = 0; i < n; i++) bad += luckevent(A, 1) > 0;
    // With 4000 events the share has a standard deviation of about 0.006, the root of 0.8 * 0.2 /
    // 4000, so chance alone hardly ever leaves the 0.03 margin.
    EXPECT_NEAR(double(bad) / n, 0.80, 0.03);
}

TEST_F(Random, ForesightStopsBadEventsOnly)
{
    anywhere(1, 1);
    anywhere(2, 2);
    anywhere(3, -1);
    anywhere(4, -2);
    unitat(0, MON, 1, A);
    comat(0, 0, "Oracle");
    foresight(0, 100);
    int good = 0;
    for (int i = 0; i < 300; i++) {
        const int r = luckevent(A, 1);
        EXPECT_LE(r, 0);
        good += r < 0;
    }
    EXPECT_GT(good, 0);
    EXPECT_EQ(evtuses(1) + evtuses(2), 0);
    // A negative result must match exactly one firing of a good row, so the uses add up to the
    // count.
    EXPECT_EQ(evtuses(3) + evtuses(4), good);
    EXPECT_NE(messages(A).find("foresaw a great disaster and proper measures were taken"), std::string::npos)
        << messages(A).substr(0, 300);
}

TEST_F(Random, DelayZeroChainsFireAPassLaterAtMostFiveDeep)
{
    // Seven rows in sequence, each with a delay of 0, so that firing one queues the row after it
    // for the same month.
    for (int e = 10; e <= 16; e++) {
        anywhere(e, -9);
        addevteff(e, ef::delay, 0);
    }
    adddelayedevent(10, 0, 2, 0);
    rle();
    // Rows 10 to 14 are the five passes. Row 15 must not be lost at the limit: it stays in the
    // queue.
    for (int e = 10; e <= 14; e++) EXPECT_EQ(evtuses(e), 1) << e;
    EXPECT_EQ(evtuses(15), 0);
    bool waiting = false;
    for (int s = 0; s <= highestdelayed; s++) waiting = waiting || delayevt[s] == 15;
    EXPECT_TRUE(waiting);
}

TEST_F(Random, DelayedWorldRowsWaitForTheGlobalPhase)
{
    anywhere(1, 13);
    adddelayedevent(1, 0, 2, 0);
    rle();
    // The row is due, yet rle() leaves it in its slot. delayedevents(1) fires it and frees the
    // slot, which then holds -1.
    EXPECT_EQ(delayevt[0], 1);
    delayedevents(1);
    EXPECT_EQ(delayevt[0], -1);
    EXPECT_EQ(evtuses(1), 1);
}

TEST_F(Random, SpellRequestsFireByIdentifierAndUnknownOnesAreSkipped)
{
    anywhere(1, -9);
    addevteff(1, ef::id, 77);
    addevteff(1, ef::exactgold, 10);
    land[3].owner = A;
    spelleventkind[0] = 77;
    spelleventland[0] = 3;
    spelleventkind[1] = 12345;  // no row carries it
    spelleventland[1] = 3;
    spelleventkind[2] = 77;
    spelleventland[2] = 3;
    // The highest index in use, not a count: requests 0, 1 and 2 are pending.
    highestspellevent = 2;
    rle();
    // Requests 0 and 2 add 10 gold each to the 100 held before. Stopping at the unknown request
    // between them would give 110.
    EXPECT_EQ(kingdom[A].gold, 120);
}

TEST_F(Random, DelayedCodeChangesComeDueAtTheEnd)
{
    adddelayedevent(-2, 44, 3, 0);
    provcode(5) = 9;
    provcode(6) = 9;
    // Kind -2 sets a code in the named province. Kind -3 clears the given code wherever it stands,
    // so province 6 loses its 9 although only province 5 is named.
    adddelayedevent(-3, 9, 5, 0);
    // One month away, so province 4 must still have no code after this pass.
    adddelayedevent(-2, 55, 4, 1);
    rle();
    EXPECT_EQ(provcode(3), 44);
    EXPECT_EQ(provcode(5), 0);
    EXPECT_EQ(provcode(6), 0);
    EXPECT_EQ(provcode(4), 0);
}

TEST_F(Random, RandomEventTestsEveryRowOfTheRarity)
{
    anywhere(1, 0);
    anywhere(2, 0);
    addevtreq(2, rk::rare, 50);  // draws three numbers whether or not it passes
    anywhere(3, 1);
    int seen1 = 0, seen2 = 0;
    for (int i = 0; i < 400; i++) {
        const int e = randomevent(2, 0, em_choice);
        seen1 += e == 1;
        seen2 += e == 2;
        ASSERT_TRUE(e == 1 || e == 2);
    }
    EXPECT_GT(seen1, seen2);
    // If row 2 passes about half the time and then shares the choice evenly with row 1, it comes
    // up near 100 times in 400.
    EXPECT_GT(seen2, 50);
    EXPECT_EQ(randomevent(2, 5, em_choice), -1);
}

// Under a month's hold each rarity's rows are listed once and walked in
// table order, as the walk of the whole table finds them; a row written
// after the last hold is seen.
TEST_F(Random, RowsOfARarityListedUnderAHoldAreTheTablesRows)
{
    const int rarities[] = {0, 3, 5, -1, -2, 1, 2, 5, 0, 13, -9, evtrare_free, 10, 0};
    for (int e = 1; e <= int(std::size(rarities)); e++) row(e, rarities[e - 1]);
    // Collects a whole walk: -1 starts it before the first row, and a negative result ends it.
    auto rows = [](int rarity) {
        std::vector<int> v;
        for (int e = nextevtofrarity(rarity, -1); e >= 0; e = nextevtofrarity(rarity, e)) v.push_back(e);
        return v;
    };
    const int asked[] = {0, 1, 2, 3, 5, 10, 13, -1, -2, -9, evtrare_free, evtrare_end, 42, 200, -200};
    std::vector<std::vector<int>> plain;
    // The walks without a hold are the reference for those under one. The list also asks for
    // rarities no row has.
    for (int r : asked) plain.push_back(rows(r));
    EXPECT_EQ(plain[0], (std::vector<int>{1, 9, 14}));
    EXPECT_EQ(plain[4], (std::vector<int>{3, 8}));
    EXPECT_TRUE(plain[11].empty()) << "the end mark is no rarity";
    {
        // The hold lasts for this block only, so the row written after it is not hidden by an old
        // list.
        const eventrarityhold month;
        for (size_t i = 0; i < std::size(asked); i++) {
            SCOPED_TRACE(asked[i]);
            EXPECT_EQ(rows(asked[i]), plain[i]);
        }
        EXPECT_EQ(nextevtofrarity(0, 9), 14);
        EXPECT_EQ(nextevtofrarity(0, 14), -1);
        // A start below -1 counts as the beginning of the table.
        EXPECT_EQ(nextevtofrarity(0, -5), 1);
    }
    row(15, 0);
    EXPECT_EQ(rows(0), (std::vector<int>{1, 9, 14, 15}));
    const eventrarityhold next;
    EXPECT_EQ(rows(0), (std::vector<int>{1, 9, 14, 15})) << "the next month lists the table anew";
}

}  // namespace
