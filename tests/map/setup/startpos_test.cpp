// Start positions: fixed, team and recommended starts, legal and good
// provinces, the edge quarters, the scoring, the end when no province is
// legal, and the same starts from the same seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "map/setup/startpos.h"
#include "runtime/exit.h"
#include "runtime/seam.h"
#include "tests/map/setup/setupfx.h"
#include "world/nations/nation.h"
#include "world/provinces/border.h"
#include "world/provinces/contsize.h"
#include "world/provinces/provquery.h"

using namespace setupfx;

namespace {

constexpr nkey k_uwnation = nkey::uwnation;

void setnatattr(int n, nkey key, int64_t value)
{
    int i = 0;
    while (i < NATIONATTRS - 1 && nation[n].attrkey[i] != 0) i++;
    nation[n].attrkey[i] = keynr(key);
    nation[n].attrval[i] = value;
    nation[n].attrkey[i + 1] = 0;
}

class StartPos : public ::testing::Test {
protected:
    void SetUp() override
    {
        nocrashbox = 1;
        gridworld(8, 8);
        for (int n = 0; n < MAXNATIONS; n++) {
            kingdom[n].controller = 0;
            kingdom[n].nationnr = int16_t(n);
            nation[n].attrkey[0] = 0;
            std::snprintf(nation[n].name, sizeof nation[n].name, "Realm %d", n);
        }
        for (int l = 1; l <= highestland; l++) landmap[l].teamstart = -1;
        gameinfo.gameflags = 0;
        gameinfo.victory = 0;
        clearcontsize();
        seamfix(11);
        setgamernd(11);
        debuglevel = 0;
    }
    void TearDown() override
    {
        seamunfix();
        debuglevel = 1;
    }
    static void play(std::initializer_list<int> nations, int controller = 2)
    {
        for (int n : nations) kingdom[n].controller = int16_t(controller);
    }
    static std::vector<int> starts(std::initializer_list<int> nations)
    {
        std::vector<int> r;
        for (int n : nations) r.push_back(startland[n]);
        return r;
    }
    static bool distinct(std::vector<int> v)
    {
        std::sort(v.begin(), v.end());
        return std::adjacent_find(v.begin(), v.end()) == v.end();
    }
};

TEST_F(StartPos, LegalStartTable)
{
    play({6, 7});
    setnatattr(7, k_uwnation, 1);
    setterrain(10, {tb_sea});
    setterrain(11, {tb_flooded});
    setterrain(12, {tb_nostart});
    setterrain(13, {tb_cavewall});
    landmap[14].x = 0;
    land[15].lval3 = 2;  // victory points
    land[16].owner = 9;   // another nation's start
    land[17].owner = 4;
    struct row {
        int nation, lnr, want;
    };
    const row rows[] = {
        {6, 0, 0},   {6, 65, 0},  {6, 1, 1},   {7, 1, 0},  {6, 10, 0}, {7, 10, 1},  {-1, 10, 1},
        {6, 11, 0},  {-1, 11, 1}, {6, 12, 0},  {-1, 13, 0}, {6, 14, 0}, {6, 15, 1}, {6, 16, 0},
        {-1, 16, 0}, {6, 17, 1},
    };
    for (const row &r : rows) EXPECT_EQ(legalstartpos(r.nation, r.lnr), r.want) << r.nation << " " << r.lnr;
    gameinfo.victory = 6;
    EXPECT_EQ(legalstartpos(6, 15), 0);
}

TEST_F(StartPos, StartNearCountsStepsOverPassableLinksOfTheKind)
{
    land[4].owner = 9;  // three steps right of province 1
    EXPECT_EQ(startnear(1, 2, -1, 1), 0);
    EXPECT_EQ(startnear(1, 3, -1, 1), 1);
    // A sea province on the way: a land-only search goes around it.
    setterrain(3, {tb_sea});
    EXPECT_EQ(startnear(1, 3, 0, 1), 0);
    EXPECT_EQ(startnear(1, 5, 0, 1), 1);
    EXPECT_EQ(startnear(1, 3, -1, 1), 1);
    // A sea search from land finds nothing.
    EXPECT_EQ(startnear(1, 9, 1, 1), 0);
}

TEST_F(StartPos, EdgeStartsKeepEachTeamToItsQuarter)
{
    gameinfo.gameflags = gf_edgestart;
    plane[0].wrap = 0;
    play({20, 21, 22, 23, 24, 25, 26});
    // Team indexes 0..5 and one nation in no team (odd, and 3 of 4).
    for (int n = 20; n <= 26; n++) p2team[n] = int8_t(n - 20);
    p2team[26] = -1;
    // 8x8 grid, picture 800x800: quarters at x < 200, x > 600, y > 600, y < 200.
    const int left = 1 + 8 * 3, right = 8 + 8 * 3, bottom = 4 + 8 * 7, top = 4, middle = 4 + 8 * 3;
    struct row {
        int nation, lnr, want;
    };
    const row rows[] = {
        {20, left, 1},  {20, right, 0}, {20, middle, 0}, {21, right, 1}, {21, left, 0},
        {22, bottom, 1}, {22, top, 0},  {23, top, 1},    {23, bottom, 0}, {24, left, 1},
        {25, right, 1}, {26, top, 1},   {26, left, 0},
    };
    for (const row &r : rows) EXPECT_EQ(goodstartpos(r.nation, r.lnr), r.want) << r.nation << " " << r.lnr;
    // Wrapping planes split by two.
    plane[0].wrap = 2;
    EXPECT_EQ(goodstartpos(22, left), 1);
    EXPECT_EQ(goodstartpos(23, right), 1);
    plane[0].wrap = 1;
    EXPECT_EQ(goodstartpos(22, bottom), 1);
    EXPECT_EQ(goodstartpos(21, top), 1);
    plane[0].wrap = 5;
    EXPECT_EQ(goodstartpos(21, middle), 1);
    // A start outside its quarter is still legal; it costs 2500.
    plane[0].wrap = 0;
    for (int n = 5; n < MAXNATIONS; n++) kingdom[n].controller = 0;
    play({20});
    startland[20] = middle;
    land[middle].owner = 20;
    const int outside = csps(nullptr, nullptr);
    land[middle].owner = 0;
    startland[20] = left;
    land[left].owner = 20;
    const int inside = csps(nullptr, nullptr);
    EXPECT_EQ(legalstartpos(20, middle), 1);
    // Both are inland provinces of the same area with four neighbours, but
    // the left one lies on the edge with three.
    EXPECT_EQ(inside - outside, 2500 - 5);
}

TEST_F(StartPos, FixedStartsAreKeptThroughFineTuning)
{
    play({6, 7, 8, 9});
    specstart[7] = 28;
    specstart[9] = 1;  // a poor corner: fine tuning would like to move it
    findallstartpos();
    EXPECT_EQ(startland[7], 28);
    EXPECT_EQ(startland[9], 1);
    EXPECT_EQ(startkind[7], sk_fixed);
    EXPECT_TRUE(distinct(starts({6, 7, 8, 9})));
    for (int l = 1; l <= highestland; l++) EXPECT_EQ(land[l].owner, 0) << l;
}

TEST_F(StartPos, TeamsTakeTheirOwnTeamStarts)
{
    play({6, 7, 8, 9});
    kingdom[7].nationnr = 6;  // team of 6 and 7
    kingdom[9].nationnr = 8;  // team of 8 and 9
    for (int l : {1, 2, 9, 10}) landmap[l].teamstart = 0;
    for (int l : {55, 56, 63, 64}) landmap[l].teamstart = 1;
    findallstartpos();
    EXPECT_EQ(teams, 2);
    for (int n : {6, 7, 8, 9}) {
        EXPECT_EQ(startkind[n], sk_team) << n;
        EXPECT_EQ(landmap[startland[n]].teamstart, p2team[n]) << n;
    }
    EXPECT_EQ(p2team[6], p2team[7]);
    EXPECT_EQ(p2team[8], p2team[9]);
    EXPECT_NE(p2team[6], p2team[8]);
}

TEST_F(StartPos, SeaNationsAtSeaLandNationsOnDryLand)
{
    // Left half sea, right half land; a flooded strip on the land side.
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            const int l = 1 + y * 8 + x;
            if (x < 4) setterrain(l, {tb_sea});
            if (x == 4) setterrain(l, {tb_flooded});
        }
    play({6, 7, 8, 9, 10});
    setnatattr(6, k_uwnation, 1);
    setnatattr(7, k_uwnation, 1);
    findallstartpos();
    for (int n : {6, 7}) EXPECT_TRUE(landmap[startland[n]].terrain & tmask(tb_sea)) << n;
    for (int n : {8, 9, 10}) {
        EXPECT_FALSE(landmap[startland[n]].terrain & tmask(tb_sea)) << n;
        EXPECT_FALSE(landmap[startland[n]].terrain & tmask(tb_flooded)) << n;
    }
}

TEST_F(StartPos, NoStartAndCaveWallAreNeverChosen)
{
    // Only four provinces are open, one for each nation.
    for (int l = 1; l <= highestland; l++) setterrain(l, {l % 2 ? tb_nostart : tb_cavewall});
    for (int l : {20, 30, 45, 60}) setterrain(l, {});
    play({6, 7, 8, 9});
    findallstartpos();
    std::vector<int> got = starts({6, 7, 8, 9});
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{20, 30, 45, 60}));
}

TEST_F(StartPos, FineTuningNeedsMoreProvincesThanNations)
{
    gridworld(2, 2);
    play({6, 7, 8, 9});
    debuglevel = 1;
    testing::internal::CaptureStdout();
    findallstartpos();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("single shuffling"), std::string::npos);
    EXPECT_NE(out.find("noswaps"), std::string::npos);
    EXPECT_TRUE(distinct(starts({6, 7, 8, 9})));
    gridworld(3, 2);
    play({6, 7, 8, 9});
    testing::internal::CaptureStdout();
    findallstartpos();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("single shuffling (12000)"), std::string::npos);
}

TEST_F(StartPos, NoPlayingNationIsNoWork)
{
    gameinfo.gameflags = gf_clustered;
    EXPECT_EQ(findallstartpos(), 1);
    for (int l = 1; l <= highestland; l++) EXPECT_EQ(land[l].owner, 0) << l;
}

TEST_F(StartPos, SameMapAndSeedsSameStarts)
{
    auto run = [this](uint32_t seed) {
        SetUp();
        seamfix(seed);
        setgamernd(int(seed));
        for (int l : {5, 30, 41}) setterrain(l, {tb_goodstart});
        setterrain(12, {tb_sea});
        play({6, 7, 8, 9, 10, 11});
        kingdom[8].nationnr = 6;
        gameinfo.gameflags = gf_clustered;
        findallstartpos();
        return starts({6, 7, 8, 9, 10, 11});
    };
    const auto a = run(3), b = run(3), c = run(4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(StartPos, ClusteringBringsTeammatesTogether)
{
    play({6, 7, 8, 9});
    kingdom[7].nationnr = 6;
    kingdom[9].nationnr = 8;
    findallstartpos();
    int w = 0, a = 0, b = 0;
    const int apart = ctd(&w, &a, &b, 2000000000);
    gameinfo.gameflags = gf_clustered;
    SetUp();
    play({6, 7, 8, 9});
    kingdom[7].nationnr = 6;
    kingdom[9].nationnr = 8;
    gameinfo.gameflags = gf_clustered;
    findallstartpos();
    const int together = ctd(&w, &a, &b, 2000000000);
    EXPECT_LE(together, apart);
    EXPECT_TRUE(distinct(starts({6, 7, 8, 9})));
}

TEST_F(StartPos, ClusteringMayMoveAFixedStart)
{
    // Rivals fixed side by side in opposite corners: pairing the teams
    // means moving fixed starts, which only clustering does.
    play({6, 7, 8, 9});
    kingdom[7].nationnr = 6;
    kingdom[9].nationnr = 8;
    specstart[6] = 1;
    specstart[8] = 2;
    specstart[7] = 64;
    specstart[9] = 63;
    findallstartpos();
    EXPECT_EQ(starts({6, 7, 8, 9}), (std::vector<int>{1, 64, 2, 63}));
    gameinfo.gameflags = gf_clustered;
    findallstartpos();
    const std::vector<int> got = starts({6, 7, 8, 9});
    EXPECT_NE(got, (std::vector<int>{1, 64, 2, 63}));
    EXPECT_TRUE(isneighbour(startland[6], startland[7]));
    EXPECT_TRUE(isneighbour(startland[8], startland[9]));
    for (int n : {6, 7, 8, 9}) EXPECT_EQ(startkind[n], sk_fixed) << n;
}

TEST_F(StartPos, TeamDistanceOfAFixedArrangement)
{
    play({6, 7});
    kingdom[7].nationnr = 6;
    calcp2team();
    startland[6] = 1;
    startland[7] = 4;
    int w = 0, a = 0, b = 0;
    const int d = ctd(&w, &a, &b, 2000000000);
    EXPECT_GT(w, 0);
    EXPECT_EQ(d, 100000 * w + 2 * w);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 7);
    // Cut off by the sea: no route.
    for (int y = 0; y < 8; y++) setterrain(2 + y * 8, {tb_sea});
    EXPECT_EQ(ctd(&w, &a, &b, 2000000000), 100000 * 10000 + 2 * 10000);
    // Past the limit the scan stops at once.
    EXPECT_GE(ctd(&w, &a, &b, 5), 5);
}

// What one nation's attributes and home add to the arrangement's score,
// against the same home without them.
TEST_F(StartPos, ScoreTermsOfOneHome)
{
    play({6});
    // Province 20 (row 2, column 4) inland with four land neighbours;
    // province 8 at the east edge, with a sea to its south at 16.
    setterrain(16, {tb_sea});
    auto score = [](int lnr) {
        startland[6] = lnr;
        land[lnr].owner = 6;
        clearcontsize();
        const int s = csps(nullptr, nullptr);
        land[lnr].owner = 0;
        return s;
    };
    struct row {
        const char *name;
        int lnr;
        int key;
        int64_t value;
        uint64_t terrain;  // of the home, besides what it has
        int32_t planeflags;
        int delta;
    };
    const row rows[] = {
        {"coast nation inland (and no good start)", 20, 185, 1, 0, 0, -500 - 2500},
        {"coast nation of 2 inland", 20, 185, 2, 0, 0, -1000 - 2500},
        {"cave nation away from caves", 20, 274, 2, 0, 0, -1600},
        {"deep cave nation without a gateway", 20, 274, 3, 0, 0, -1600 - 250},
        {"cave nation 3 at a gateway", 20, 274, 3, tmask(tb_gateway), 0, -1600},
        {"a nation at home in caves as well, in a cave", 20, 274, 1, tmask(tb_cave), 0, 1400},
        {"liked forest, ordinary plane", 20, 716, int64_t(tmask(tb_forest)), tmask(tb_forest), 0, 0},
        {"liked forest, plane that keeps terrain", 20, 716, int64_t(tmask(tb_forest)), tmask(tb_forest),
         pf_keepterrain, 100},
        {"hated forest, plane that keeps terrain", 20, 719, int64_t(tmask(tb_forest)), tmask(tb_forest),
         pf_keepterrain, -100},
    };
    for (const row &r : rows) {
        nation[6].attrkey[0] = 0;
        landmap[r.lnr].terrain = r.terrain;
        plane[0].pflags = r.planeflags;
        const int base = score(r.lnr);
        setnatattr(6, static_cast<nkey>(r.key), r.value);
        EXPECT_EQ(score(r.lnr) - base, r.delta) << r.name;
        landmap[r.lnr].terrain = 0;
    }
    plane[0].pflags = 0;
    // A coast nation by the sea gains the size of that sea.
    nation[6].attrkey[0] = 0;
    const int plainscore = score(8);
    setnatattr(6, static_cast<nkey>(185), 1);
    EXPECT_TRUE(iscoastal(8));
    EXPECT_EQ(score(8) - plainscore, 1);
    // An island nation by the sea: +400.
    nation[6].attrkey[0] = 0;
    setnatattr(6, static_cast<nkey>(380), 1);
    EXPECT_EQ(score(8) - plainscore, 400);
    // River borders count as neighbours only for a river nation: home 20
    // behind rivers on three sides keeps one neighbour (-1000 against 0).
    nation[6].attrkey[0] = 0;
    const int open = score(20);
    for (int d : {19, 21, 12}) setborderflag(20, d, bf_river);
    EXPECT_EQ(score(20) - open, -1000);
    setnatattr(6, static_cast<nkey>(379), 1);
    EXPECT_EQ(score(20) - open, 0);
}

using StartPosDeath = StartPos;

TEST_F(StartPosDeath, NoLegalProvinceEndsTheProgram)
{
    for (int l = 1; l <= highestland; l++) setterrain(l, {tb_sea});
    play({6});
    EXPECT_EXIT(findallstartpos(), testing::ExitedWithCode(1), "Cannot find a legal start pos");
}

}  // namespace
