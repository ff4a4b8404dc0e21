// The army-size cache of the map: own troops, allied and own scout reports,
// and the two map filters.
#include <gtest/gtest.h>

#include "tests/world/fixture_preds.h"
#include "world/messages/msgstore.h"
#include "world/armies/armycache.h"
#include "world/nations/kingdom.h"

using namespace pfx;

namespace {

constexpr int nat_ally = 7;
constexpr int nat_foe = 8;
// Province 1 gets no owner in SetUp, so with highestland = 4 the map holds one unowned, one own,
// one allied and one foreign province.
constexpr int own_l = 2, ally_l = 3, foe_l = 4;

// The cache reads global tables, so the fixture builds a small world in them: three human nations,
// four provinces and an empty message list. Filters start switched off (kint1 = 0), and a test
// that turns one on has to call cachearmysizes again before it reads the cache.
class ArmyCache : public PredFixture {
protected:
    void SetUp() override
    {
        PredFixture::SetUp();
        highestland = 4;
        for (int n : {nat_a, nat_ally, nat_foe}) {
            kingdom[n].controller = 1;
            kingdom[n].nationnr = static_cast<int16_t>(n);
            kingdom[n].kint1 = 0;
        }
        // Alliance is expressed by a shared nationnr: nat_ally now carries nat_a's number, while
        // nat_foe keeps its own and stays foreign.
        kingdom[nat_ally].nationnr = nat_a;  // one team led by nation A
        for (int l = 1; l <= 4; l++) land[l].owner = land[l].fortowner = 0;
        land[own_l].owner = land[own_l].fortowner = static_cast<int16_t>(nat_a);
        land[ally_l].owner = land[ally_l].fortowner = static_cast<int16_t>(nat_ally);
        land[foe_l].owner = land[foe_l].fortowner = static_cast<int16_t>(nat_foe);
        for (msgrec &m : msg) m.msgtype = MSGFREE;
        // With -1 as the highest used slot, the pre-increment in report puts the first message in
        // slot 0.
        highmsg = -1;
    }
    // Messages are global, so reports left behind would show up in tests that run later in the
    // same process.
    void TearDown() override
    {
        for (msgrec &m : msg) m.msgtype = MSGFREE;
        highmsg = -1;
    }
};

// Appends a scout report to the message table. The layout is uneven: the province goes in ref[0],
// the total in val[0], the first type and count in val[1] and val[2], but the second type is in
// val[3] and its count in ref[1]. A change to the message layout must be followed here.
void report(int type, int player, int lnr, int units, int t1, int c1, int t2, int c2)
{
    msgrec &m = msg[++highmsg];
    m = msgrec{};
    m.msgtype = static_cast<uint8_t>(type);
    m.player = static_cast<int16_t>(player);
    m.ref[0] = lnr;
    m.val[0] = units;
    m.val[1] = t1;
    m.val[2] = c1;
    m.val[3] = t2;
    m.ref[1] = c2;
}

struct view {
    int units, t1, c1, t2, c2;
};

view seen(int lnr)
{
    view v{};
    v.units = cachedunits(lnr);
    cachedtypes(lnr, &v.t1, &v.c1, &v.t2, &v.c2);
    return v;
}

// Uses EXPECT rather than ASSERT, so one failing field does not hide the other four.
void expectview(int lnr, view want, const char *what)
{
    const view v = seen(lnr);
    EXPECT_EQ(v.units, want.units) << what;
    EXPECT_EQ(v.t1, want.t1) << what;
    EXPECT_EQ(v.c1, want.c1) << what;
    EXPECT_EQ(v.t2, want.t2) << what;
    EXPECT_EQ(v.c2, want.c2) << what;
}

TEST_F(ArmyCache, NothingKnownShowsNothing)
{
    cachearmysizes(nat_a);
    for (int l = 1; l <= 4; l++) {
        // Inside the map an empty type slot reads -1 with count 0, unlike provinces outside it,
        // where the type reads 0 too.
        expectview(l, {0, -1, 0, -1, 0}, "empty map");
        EXPECT_EQ(cachedcoms(l), 0);
    }
}

TEST_F(ArmyCache, OwnTroopsAndCommandersAreCounted)
{
    for (int i = 0; i < 3; i++) mkunit(i, mon_man, own_l, nat_a);
    mkunit(3, mon_ghoul, own_l, nat_a);
    mkcom(0, mkunit(4, mon_leader, own_l, nat_a));
    // The ally's leader stands in the same province but is not in the total: three men, one ghoul
    // and the own leader make 5. He counts as a commander once the cache is built for -1.
    mkcom(1, mkunit(5, mon_leader, own_l, nat_ally));
    cachearmysizes(nat_a);
    expectview(own_l, {5, mon_man, 3, mon_ghoul, 1}, "own province");
    EXPECT_EQ(cachedcoms(own_l), 1);
    cachearmysizes(-1);
    EXPECT_EQ(cachedcoms(own_l), 2) << "every nation's commanders for -1";
}

TEST_F(ArmyCache, AlliedProvinceShowsOnlyTheAllyReportUnlessFiltered)
{
    for (int i = 0; i < 4; i++) mkunit(i, mon_man, ally_l, nat_a);
    report(8, nat_a, ally_l, 6, mon_ghoul, 6, -1, 0);
    cachearmysizes(nat_a);
    expectview(ally_l, {6, mon_ghoul, 6, -1, 0}, "filter off: own troops unseen");
    kingdom[nat_a].kint1 = filter_mytroopsallied;
    // The report's 6 ghouls and the 4 own men add up to 10, and the larger group is listed first.
    cachearmysizes(nat_a);
    expectview(ally_l, {10, mon_ghoul, 6, mon_man, 4}, "filter on");
}

TEST_F(ArmyCache, AllyReportsMergeIntoOwnProvinceWithTheFilter)
{
    for (int i = 0; i < 2; i++) mkunit(i, mon_man, own_l, nat_a);
    report(8, nat_a, own_l, 5, mon_man, 3, mon_imp, 2);
    cachearmysizes(nat_a);
    expectview(own_l, {2, mon_man, 2, -1, 0}, "filter off");
    kingdom[nat_a].kint1 = filter_alliesinmine;
    cachearmysizes(nat_a);
    // Total 2 + 5 = 7; the own 2 men and the reported 3 are joined to 5, so the second slot stays
    // free for the imps.
    expectview(own_l, {7, mon_man, 5, mon_imp, 2}, "one type named twice is added up");
}

TEST_F(ArmyCache, ForeignProvincesShowTheOwnScoutReport)
{
    // Type 5 is the viewer's own scout report and type 8 an ally's. The smaller group is given
    // first on purpose, so that the expected order proves the cache sorts.
    report(5, nat_a, foe_l, 9, mon_imp, 2, mon_ghoul, 7);
    report(8, nat_a, foe_l, 50, mon_man, 50, -1, 0);  // ignored: not an allied province
    cachearmysizes(nat_a);
    expectview(foe_l, {9, mon_ghoul, 7, mon_imp, 2}, "larger count first");
    // Building for another nation replaces the earlier view; nat_a's report must not remain in it.
    cachearmysizes(nat_foe);
    expectview(foe_l, {0, -1, 0, -1, 0}, "another player's view");
}

TEST_F(ArmyCache, AllyReportWithoutCountTakesTheWholeNumber)
{
    // The type is known but its count is 0, so the cache puts the full 12 on that type.
    report(8, nat_a, ally_l, 12, mon_imp, 0, -1, 0);
    cachearmysizes(nat_a);
    expectview(ally_l, {12, mon_imp, 12, -1, 0}, "count filled from the total");
}

TEST_F(ArmyCache, OutsideTheMapEverythingIsZero)
{
    mkunit(0, mon_man, own_l, nat_a);
    cachearmysizes(nat_a);
    // 0 and 5 lie directly beside the valid range 1 to 4.
    for (int l : {0, 5, -3, 1989}) {
        expectview(l, {0, 0, 0, 0, 0}, "outside 1..highestland");
        EXPECT_EQ(cachedcoms(l), 0);
    }
}

} // namespace
