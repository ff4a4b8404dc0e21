// Random sites: which site rows fit a province's terrain, era and plane,
// unique sites, the draw counts, and the ends of the program on bad input.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "map/setup/randomsite.h"
#include "runtime/exit.h"
#include "tests/map/setup/setupfx.h"
#include "world/provinces/sitelookup.h"

using namespace setupfx;

namespace {

// Asks randomsite for site rows, mostly for province 6 of a four by four grid, against a small
// site table made by the fixture. Some tests gather the results of many draws into a set and check
// which rows are in it; others compare the random state afterwards with one advanced by a known
// number of draws. The table has to be counted after it is filled or its end is moved, because
// countsites sets highestsite and clears the marks of used sites. The fixed seed makes the sets
// the same on every run.
class RandomSite : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        gridworld(4, 4);
        fixturesites();
        countsites();
        gameinfo.era = 2;
        setgamernd(4711);
    }
    // Every site that 400 draws of rarity 0 give the province.
    static std::set<int> drawn(int lnr, int rarity = 0)
    {
        std::set<int> got;
        // A draw that finds nothing puts -1 into the set, where a check against the allowed rows
        // would catch it.
        for (int i = 0; i < 400; i++) got.insert(randomsite(lnr, rarity, -1, -1));
        return got;
    }
    static std::set<int> pathrows()
    {
        std::set<int> r;
        // Ten rows in sequence, one for each path from 0 to 9.
        for (int p = 0; p < 10; p++) r.insert(s_firepit + p);
        return r;
    }
};

TEST_F(RandomSite, HighestSiteIsTheRowBeforeTheEndRow)
{
    EXPECT_EQ(highestsite, s_end - 1);
    // A mark set by hand shows that countsites clears old marks as well as finding the end.
    usedsite[5] = 1;
    countsites();
    EXPECT_EQ(usedsite[5], 0);
}

TEST_F(RandomSite, TerrainDecidesWhichRowsFit)
{
    struct row {
        const char *name;
        std::initializer_list<int> bits;
        int32_t planeflags;
        std::set<int> allowed;  // besides the path rows where they fit
        bool pathrows;
    };
    const row rows[] = {
        {"plain land", {}, 0, {s_field, s_oldfield, s_deepfield}, true},
        {"forest", {tb_forest}, 0, {s_grove, s_oneoak}, true},
        {"deep sea", {tb_sea, tb_deepsea}, 0, {s_reef, s_trench}, true},
        {"shallow sea", {tb_sea}, 0, {s_reef, s_shoal}, true},
        {"kelp forest", {tb_sea, tb_forest}, 0, {s_reef, s_shoal, s_kelp}, true},
        {"swamp", {tb_swamp}, 0, {s_marsh}, false},
        {"waste", {tb_waste}, 0, {s_dune}, false},
        {"highlands", {tb_highlands}, 0, {s_hill}, false},
        {"cave highlands", {tb_cave, tb_highlands}, 0, {s_grotto, s_deepfield}, true},
        {"marked underground", {tb_undermark}, 0, {s_deepfield}, true},
        {"underground plane", {}, pf_underground, {s_deepfield}, true},
        {"underground plane, sea", {tb_sea}, pf_underground, {}, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        setterrain(6, r.bits);
        // Set for every row, so the underground flag of one case does not reach the next.
        plane[0].pflags = r.planeflags;
        // The path rows go into a copy. r.allowed stays without them, so they may be drawn but,
        // unlike the rows listed for the case, need not be.
        std::set<int> allowed = r.allowed;
        if (r.pathrows) allowed.merge(pathrows());
        const std::set<int> got = drawn(6);
        for (int s : got) EXPECT_TRUE(allowed.count(s)) << "drew " << s << " " << site[s].name;
        // The rows that fit are all reachable.
        for (int s : r.allowed) EXPECT_TRUE(got.count(s)) << "never drew " << s;
    }
}

TEST_F(RandomSite, CoastalRowsNeedTheSea)
{
    setterrain(6, {tb_waste});
    EXPECT_FALSE(drawn(6).count(s_cove));
    // Province 6 stays waste; only its neighbour changes, and that is enough for the coastal row.
    setterrain(7, {tb_sea});
    EXPECT_TRUE(drawn(6).count(s_cove));
}

TEST_F(RandomSite, EraRulesKeepRowsOut)
{
    gameinfo.era = 1;
    EXPECT_FALSE(drawn(6).count(s_oldfield));
    gameinfo.era = 3;
    EXPECT_TRUE(drawn(6).count(s_oldfield));
    // The row's own rule is replaced: the same era 3 that allowed it just above now keeps it out.
    site[s_oldfield].loc = sl_plain | sl_notlate;
    EXPECT_FALSE(drawn(6).count(s_oldfield));
    gameinfo.era = 2;
    site[s_oldfield].loc = sl_plain | sl_notmiddle;
    EXPECT_FALSE(drawn(6).count(s_oldfield));
}

TEST_F(RandomSite, UniqueSitePlacedOnceIsNeverDrawnAgain)
{
    setterrain(6, {tb_forest});
    // Drawing a site does not use it up, so 400 draws may give the unique row repeatedly. It is
    // markusedsite that takes it out.
    EXPECT_TRUE(drawn(6).count(s_oneoak));
    markusedsite(s_oneoak);
    EXPECT_FALSE(drawn(6).count(s_oneoak));
    // Ordinary rows may come again and again.
    markusedsite(s_grove);
    EXPECT_TRUE(drawn(6).count(s_grove));
}

TEST_F(RandomSite, PathAndLevelNarrowTheDraw)
{
    // Path and level together leave a single row, so the result does not depend on the draw. A -1
    // for either means no restriction, as in the loop below.
    for (int p = 0; p < 10; p++) EXPECT_EQ(randomsite(6, 0, p, 0), s_firepit + p);
    for (int i = 0; i < 50; i++) {
        const int s = randomsite(6, 1, 2, -1);
        EXPECT_EQ(site[s].rarity, 1);
        EXPECT_EQ(site[s].path, 2);
    }
    EXPECT_EQ(randomsite(6, 13, -1, -1), s_seat3);
}

TEST_F(RandomSite, NothingFitsLogsOnceAfter25001Draws)
{
    debuglevel = 1;
    // Rarity 0 starts at row 1: each draw is rndn(highestsite).
    const gamerndstate want = after(25001, highestsite);
    testing::internal::CaptureStdout();
    const int s = randomsite(6, 0, 7, 3);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s, -1);
    EXPECT_EQ(out, "Can't find any site lnr6 rarity0 path7 lvl3\n");
    // Equal states prove the number of draws: one more or one fewer would leave the generator
    // elsewhere.
    EXPECT_TRUE(samestate(gamernd, want));
}

TEST_F(RandomSite, DrawsStartAtTheFirstRowOfTheRarity)
{
    // Rarity 2 starts at row 36, so each draw is rndn(highestsite - 35).
    const gamerndstate want = after(25001, highestsite - 35);
    // No row of rarity 2 has path 9, so the search runs to its limit and the range of each draw
    // shows in the final state.
    EXPECT_EQ(randomsite(6, 2, 9, -1), -1);
    EXPECT_TRUE(samestate(gamernd, want));
}

TEST_F(RandomSite, ClusterThroneNeedsItsClusterOnTheMap)
{
    setterrain(6, {});
    // No throne of cluster 7 stands anywhere yet.
    EXPECT_EQ(randomsite2(6, 12, -1, -1), -1);
    // With s_seat1 standing in province 9 its cluster is on the map, and rarity 12 now gives
    // s_seat2. Rarity 11 still gives s_seat1 although it is already placed.
    addfeatnr(9, s_seat1, 0);
    for (int i = 0; i < 20; i++) EXPECT_EQ(randomsite2(6, 12, -1, -1), s_seat2);
    for (int i = 0; i < 20; i++) EXPECT_EQ(randomsite2(6, 11, -1, -1), s_seat1);
}

using RandomSiteDeath = RandomSite;

TEST_F(RandomSiteDeath, BadInputEndsTheProgram)
{
    struct row {
        int lnr, rarity;
        const char *msg;
    };
    // Each number is just outside its range: provinces run from 0 to 1988 and rarities from 0 to
    // 13.
    const row rows[] = {
        {1989, 0, "randomsite: bad lnr"},
        {-1, 0, "randomsite: bad lnr"},
        {6, 14, "randomsite: bad rarity"},
        {6, -1, "randomsite: bad rarity"},
    };
    // The call runs in a child process, so its exit does not end the loop.
    for (const row &r : rows)
        EXPECT_EXIT(randomsite(r.lnr, r.rarity, -1, -1), testing::ExitedWithCode(1), r.msg);
    // An end row at 49 makes highestsite 48, which randomsite refuses as too short a table.
    setsiteend(49);
    countsites();
    EXPECT_EXIT(randomsite(6, 0, -1, -1), testing::ExitedWithCode(1), "randomsite: bad highestsite 48");
    // The scratch province 0 and the last slot 1988 are good numbers.
    fixturesites();
    // The full table is back and counted again; with highestsite still 48 the two calls below
    // would end the test program itself.
    countsites();
    EXPECT_EQ(randomsite(0, 0, 0, 0), s_firepit);
    EXPECT_EQ(randomsite(1988, 0, 0, 0), s_firepit);
}

}  // namespace
