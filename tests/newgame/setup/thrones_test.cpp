// Thrones of ascension: throne values of provinces and nations, and the
// victory-point levels the throne sites give.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "map/setup/randomsite.h"
#include "newgame/setup/thrones.h"
#include "tests/map/setup/setupfx.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/reset.h"

namespace {

// Tests the worth of throne sites and how they relate to the victory points kept in the low bits
// of lval3. A throne's level is its rarity less 10, so 11 to 13 stand for levels 1 to 3. The first
// group places sites by hand, then checks the sums by province, map and team and the raising of
// points to match. The second goes the other way: points are set first, and createthrones has to
// find sites of that level.
constexpr int s_plain = 1300, s_throne1 = 1301, s_throne2 = 1302, s_throne3 = 1303;

class Thrones : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearworld(1);
        highestland = 10;
        // Runs over the whole table and not just the ten provinces of the map, because one test
        // also fills province 11.
        for (int l = 0; l < MAXLAND; l++) {
            std::memset(land[l].sites, 0, sizeof land[l].sites);
            land[l].lval3 = 0;
            land[l].claimed = 0;
        }
        mksite(s_plain, "Still Pool", 0);
        mksite(s_throne1, "Seat of Reeds", 11);
        mksite(s_throne2, "Seat of Cinders", 12);
        mksite(s_throne3, "Seat of Storms", 13);
        // Each nation starts as its own team; the claims test then joins two of them.
        for (int n = 0; n < MAXNATIONS; n++) kingdom[n].nationnr = int16_t(n);
    }
    static void mksite(int s, const char *name, int rarity)
    {
        clearsite(s);
        setsitename(s, name);
        site[s].rarity = int16_t(rarity);
    }
    static void put(int lnr, std::initializer_list<int> sites)
    {
        // Fills slots from the first one on and leaves the later ones alone, so a province used
        // again must be cleared first.
        int i = 0;
        for (int s : sites) land[lnr].sites[i++] = int16_t(s);
    }
    // lval3 holds other markers beside the points, so they are masked off.
    static int vp(int lnr) { return land[lnr].lval3 & thronemask; }
};

TEST_F(Thrones, ValueSumsTheThroneLevelsOfEverySlot)
{
    struct row {
        std::initializer_list<int> sites;
        int want;
    };
    const row rows[] = {
        {{}, 0},
        {{s_plain}, 0},
        {{s_throne2, s_throne1}, 3},
        {{s_plain, s_throne3}, 3},
        {{s_throne3, s_throne3, s_throne3}, 9},
    };
    for (const row &r : rows) {
        std::memset(land[4].sites, 0, sizeof land[4].sites);
        put(4, r.sites);
        EXPECT_EQ(thronevalue(4), r.want);
    }
    EXPECT_EQ(thronevalue(-1), 0);
    // MAXLAND is one past the last province record and has to give 0 like a negative number.
    EXPECT_EQ(thronevalue(MAXLAND), 0);
}

TEST_F(Thrones, SumCoversTheMapOnly)
{
    put(1, {s_throne1});
    put(10, {s_throne2, s_throne3});
    put(11, {s_throne3});  // past the map
    // Province 1 gives 1 and province 10 gives 2 + 3, which makes 6. Province 11 lies above
    // highestland and adds nothing.
    EXPECT_EQ(sumthrones(), 6);
    EXPECT_EQ(nationthrones(-2), 6);
}

TEST_F(Thrones, VictoryPointsRiseToTheThroneValueAndNeverFall)
{
    put(2, {s_throne2});                       // none -> 2
    put(3, {s_throne1});                       // 3 stays 3
    land[3].lval3 = 3;
    // Three thrones of level 3 are worth 9, but the points stop at 7, the most that three bits can
    // hold.
    put(4, {s_throne3, s_throne3, s_throne3});  // 9 -> 7
    land[5].lval3 = 2 | 0x40;                 // no throne: 2 stays, marker kept
    put(6, {s_throne2});
    land[6].lval3 = 1 | 0x08;                 // 1 -> 2, marker kept
    thrones2vp();
    EXPECT_EQ(vp(2), 2);
    EXPECT_EQ(vp(3), 3);
    EXPECT_EQ(vp(4), 7);
    // The whole field is compared here, not just the points, so a lost marker bit would show.
    EXPECT_EQ(land[5].lval3, 2 | 0x40);
    EXPECT_EQ(land[6].lval3, 2 | 0x08);
}

TEST_F(Thrones, NationHoldsItsTeamsClaims)
{
    constexpr int leader = 20, disciple = 21, other = 30;
    kingdom[disciple].nationnr = leader;
    put(1, {s_throne1});
    land[1].claimed = leader;
    put(2, {s_throne2});
    land[2].claimed = disciple;
    put(3, {s_throne3});
    land[3].claimed = other;
    put(4, {s_throne3});  // unclaimed
    // The leader's own claim of 1 and the disciple's 2 make 3. The disciple's number gives 0,
    // because its claims are credited to the nation whose number it carries.
    EXPECT_EQ(nationthrones(leader), 3);
    EXPECT_EQ(nationthrones(disciple), 0);
    EXPECT_EQ(nationthrones(other), 3);
    // -1 asks for the claimed thrones of all nations, 3 + 3; -2 also takes in the unclaimed one,
    // which makes 9.
    EXPECT_EQ(nationthrones(-1), 6);
    EXPECT_EQ(nationthrones(-2), 9);
}

}  // namespace

// Thrones put into the victory-point provinces of a world, drawn from the
// site table by level.
namespace {

using namespace setupfx;

class CreateThrones : public ::testing::Test {
protected:
    void SetUp() override
    {
        gridworld(4, 4);
        fixturesites();
        countsites();
        gameinfo.era = 2;
        setgamernd(99);
        debuglevel = 1;
    }
    static int vp(int lnr) { return land[lnr].lval3 & thronemask; }
    static int throneof(int lnr)
    {
        // Empty slots hold 0 and must be passed over before the site table is read.
        for (int s : land[lnr].sites)
            if (s > 0 && site[s].rarity > 10) return s;
        return 0;
    }
};

TEST_F(CreateThrones, EveryVictoryPointProvinceGetsAThroneOfItsLevel)
{
    land[3].lval3 = 1;
    land[7].lval3 = 2;
    land[12].lval3 = 3;
    createthrones();
    EXPECT_EQ(site[throneof(3)].rarity, 11);
    EXPECT_EQ(site[throneof(7)].rarity, 12);
    // The exact site can be named because the table has a single throne of level 3.
    EXPECT_EQ(throneof(12), s_seat3);
    for (int l : {3, 7, 12}) {
        EXPECT_EQ(thronevalue(l), vp(l)) << l;
        EXPECT_TRUE(usedsite[throneof(l)]) << l;
    }
    for (int l = 1; l <= highestland; l++) {
        if (l != 3 && l != 7 && l != 12) {
            EXPECT_EQ(throneof(l), 0) << l;
        }
    }
}

TEST_F(CreateThrones, ThronesOfAClusterOnTheMapComeFirst)
{
    addfeatnr(16, s_seat1, 0);  // cluster 7 stands on the map
    land[5].lval3 = 2;
    land[6].lval3 = 2;
    createthrones();
    // Both provinces expect the same seat, so the preference for the cluster still holds once that
    // seat has been placed.
    EXPECT_EQ(throneof(5), s_seat2);
    EXPECT_EQ(throneof(6), s_seat2);
}

TEST_F(CreateThrones, LevelWithoutAThroneRowKeepsItsPoints)
{
    // A rarity of 5 takes the site out of the throne range, and the search for level 3 comes up
    // empty.
    site[s_seat3].rarity = 5;  // no throne of level 3 left in the table
    land[12].lval3 = 3;
    testing::internal::CaptureStdout();
    createthrones();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(vp(12), 3);
    EXPECT_EQ(throneof(12), 0);
    EXPECT_NE(out.find("  Throne lvl 3 in 12 is -1\n"), std::string::npos) << out;
}

TEST_F(CreateThrones, SameSeedSameThrones)
{
    auto run = [] {
        gridworld(4, 4);
        // Without a new seed the second run would carry on the random sequence of the first and
        // could differ.
        setgamernd(1234);
        for (int l : {2, 5, 9, 14}) land[l].lval3 = 1;
        land[11].lval3 = 2;
        createthrones();
        std::vector<int> r;
        for (int l = 1; l <= highestland; l++) r.push_back(throneof(l));
        return r;
    };
    EXPECT_EQ(run(), run());
}

}  // namespace
