// Victory-point provinces of a new world: the cut of too many thrones, the
// two phases of the search (the map's throne marks, then distance), fixed
// starts, and the same provinces from the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "map/setup/vpplace.h"
#include "newgame/setup/thrones.h"
#include "tests/map/setup/setupfx.h"
#include "world/provinces/provquery.h"

using namespace setupfx;

namespace {

// Each test builds a small grid world, asks for thrones through want(), runs placethrones() or
// placevp(), and reads the level of each province back from the throne bits of land[].lval3.
// SetUp() gives a known seed and zeroed throne counts, and some tests call it again by hand to
// start over between rows or runs. Provinces count from 1, so levels() holds province l at index l
// - 1. What the search did on the way is checked through its captured log lines.
class VpPlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        gridworld(6, 5);
        fixturesites();
        gameinfo.era = 2;
        gameinfo.victory = 0;
        gameinfo.victoryval = 20;
        gameinfo.indepstr = 0;
        gameinfo.sitefreq = 0;
        // want() fills just the first three counts, so the rest have to be zero from here.
        for (auto &t : gameinfo.thrones) t = 0;
        setgamernd(2024);
        debuglevel = 1;
    }
    void TearDown() override { debuglevel = 1; }
    static int vp(int lnr) { return land[lnr].lval3 & thronemask; }
    static std::vector<int> levels()
    {
        std::vector<int> r;
        for (int l = 1; l <= highestland; l++) r.push_back(vp(l));
        return r;
    }
    static int count(int level)
    {
        int n = 0;
        for (int l = 1; l <= highestland; l++) n += vp(l) == level;
        return n;
    }
    static void want(int a, int b, int c)
    {
        gameinfo.thrones[0] = uint8_t(a);
        gameinfo.thrones[1] = uint8_t(b);
        gameinfo.thrones[2] = uint8_t(c);
    }
    static int lines(const std::string &out, const std::string &start)
    {
        int n = 0;
        std::istringstream in(out);
        // rfind with position 0 matches at the start of the line only, so text in the middle of a
        // line is not counted.
        for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
        return n;
    }
};

TEST_F(VpPlace, TooManyThronesAreCutLevelOneFirst)
{
    struct row {
        int a, b, c, points;
        int wa, wb, wc, wpoints, cuts;
    };
    // Worked through: 8 + 4 + 2 = 14 thrones against a limit of 10 means 4 cuts, each of a level 1
    // worth one point, so 20 becomes 16. In the third row 12 thrones need 2 cuts, one level 1 and
    // one level 2, and 20 - 1 - 2 = 17.
    const row rows[] = {
        {8, 4, 2, 20, 4, 4, 2, 16, 4},  // 30 provinces hold 10 thrones
        {8, 4, 2, 3, 4, 4, 2, 1, 4},    // the points never fall below 1
        {1, 9, 2, 20, 0, 8, 2, 17, 2},  // level 1 gone, then level 2 at 2 points
        {3, 3, 3, 7, 3, 3, 3, 7, 0},    // 9 fit
    };
    for (const row &r : rows) {
        SetUp();
        want(r.a, r.b, r.c);
        gameinfo.victoryval = int16_t(r.points);
        testing::internal::CaptureStdout();
        placethrones();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(gameinfo.thrones[0], r.wa);
        EXPECT_EQ(gameinfo.thrones[1], r.wb);
        EXPECT_EQ(gameinfo.thrones[2], r.wc);
        EXPECT_EQ(gameinfo.victoryval, r.wpoints);
        EXPECT_EQ(lines(out, "too many thrones"), r.cuts);
        if (r.cuts) {
            // The log must name the total before any cut, 14 for the first row.
            EXPECT_NE(out.find(std::to_string(r.a + r.b + r.c) + ", reducing"), std::string::npos);
        }
        // The reduced counts must also be what stands on the map, not just what was written back
        // to gameinfo.
        EXPECT_EQ(count(1), r.wa);
        EXPECT_EQ(count(2), r.wb);
        EXPECT_EQ(count(3), r.wc);
    }
}

TEST_F(VpPlace, WithoutThroneMarksTheSearchStartsAtTryTenThousand)
{
    debuglevel = 2;
    testing::internal::CaptureStdout();
    std::vector<int> order;
    for (int i = 0; i < 8; i++) {
        // One province is asked for per call and the table compared afterwards, which gives the
        // order of taking that the log is held against below.
        placevp(1);
        for (int l = 1; l <= highestland; l++)
            if (vp(l) && std::find(order.begin(), order.end(), l) == order.end()) order.push_back(l);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(order.size(), 8u);
    EXPECT_EQ(lines(out, "goodvp"), 0);
    // A progress line every 100 tries: the first province came after 10000.
    const std::string first = out.substr(0, out.find("VP in"));
    EXPECT_GE(lines(first, "... trying"), 100);
    // Provinces taken at distance 2 (tries 10000..10239) touch no province
    // taken before them.
    std::istringstream in(out);
    int taken = 0, atdist2 = 0;
    for (std::string line; std::getline(in, line);) {
        int p = 0, d = 0;
        // Both numbers must be read, which skips the progress lines mixed in with the placements.
        if (std::sscanf(line.c_str(), "VP in %d, mindist %d", &p, &d) != 2) continue;
        ASSERT_EQ(p, order[taken]);
        atdist2 += d == 2;
        // Provinces found later at a smaller distance may touch earlier ones, so they are left out
        // of this check.
        if (d >= 2) {
            for (int k = 0; k < taken; k++) EXPECT_FALSE(isneighbour(p, order[k])) << p << " " << order[k];
        }
        taken++;
    }
    EXPECT_EQ(taken, 8);
    EXPECT_GE(atdist2, 4);
}

TEST_F(VpPlace, ThroneMarksAreTakenFirstEvenAtAFixedStart)
{
    setterrain(8, {tb_throne});
    setterrain(20, {tb_throne});
    // Province 20 is both marked and a fixed start. The distance phase would pass over it, so a
    // throne here shows that the marks are taken without asking about starts.
    specstart[7] = 20;
    want(2, 0, 0);
    placethrones();
    EXPECT_EQ(vp(8), 1);
    EXPECT_EQ(vp(20), 1);
    EXPECT_TRUE(landmap[20].terrain & tmask(tb_nothrone));
    EXPECT_EQ(count(1), 2);
}

TEST_F(VpPlace, FixedStartsVoidAndCaveWallAreNeverTakenByDistance)
{
    gridworld(3, 3);
    // Slot l + 10 names province l, so clearing slot 15 frees province 5 and nothing else.
    for (int l = 1; l <= 9; l++) specstart[l + 10] = l;
    specstart[15] = 0;  // province 5 is free
    setterrain(6, {tb_void});
    setterrain(4, {tb_cavewall});
    want(1, 0, 0);
    placethrones();
    EXPECT_EQ(levels(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    // Nothing is left for a second one.
    testing::internal::CaptureStdout();
    EXPECT_EQ(placevp(2), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("failed to put VP"), std::string::npos);
}

TEST_F(VpPlace, AFailedLevelStillLetsTheNextOneBePlaced)
{
    gridworld(3, 3);
    // With each province a fixed start, distance can find nothing, and the mark on province 9 is
    // the one place a throne can go.
    for (int l = 1; l <= 9; l++) specstart[l + 10] = l;
    setterrain(9, {tb_throne});
    want(1, 1, 0);  // the level 1 takes the only mark, the level 2 finds nothing
    placethrones();
    EXPECT_EQ(vp(9), 1);
    EXPECT_EQ(count(2), 0);
    // A new grid is laid so that the throne of the first half does not stay on province 9.
    gridworld(3, 3);
    for (int l = 1; l <= 9; l++) specstart[l + 10] = l;
    setterrain(9, {tb_throne});
    want(0, 1, 1);  // no level 1: level 2 takes it and level 3 fails
    placethrones();
    EXPECT_EQ(vp(9), 2);
}

TEST_F(VpPlace, SameSeedAndMapSameProvinces)
{
    auto run = [this](int seed) {
        SetUp();
        setterrain(3, {tb_throne});
        setterrain(17, {tb_throne});
        want(3, 2, 1);
        // The seed has to be set after SetUp(), which would put 2024 back.
        setgamernd(seed);
        placethrones();
        return levels();
    };
    const std::vector<int> a = run(5), b = run(5), c = run(6);
    EXPECT_EQ(a, b);
    // Six thrones are wanted and two marks exist, so four provinces are left to the random search
    // and can differ between seeds.
    EXPECT_NE(a, c);
}

TEST_F(VpPlace, GameForThronesPutsThronesInTheVictoryPointProvinces)
{
    gameinfo.victory = 6;
    want(2, 1, 1);
    placethrones();
    for (int l = 1; l <= highestland; l++) {
        if (vp(l) == 0) continue;
        EXPECT_EQ(thronevalue(l), vp(l)) << l;
    }
    // Two of level 1 give 2 points, the level 2 gives 2 and the level 3 gives 3, so 7 in all.
    EXPECT_EQ(sumthrones(), 2 + 2 + 3);
}

TEST_F(VpPlace, CavePlaneFlagIsRenewed)
{
    // No thrones are wanted here, so the flag must be set even when there is nothing to place.
    for (int l = 1; l <= highestland; l++) setterrain(l, {tb_cave});
    placethrones();
    EXPECT_TRUE(plane[0].pflags & pf_caveplane);
}

}  // namespace
