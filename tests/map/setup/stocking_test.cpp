// Stocking the provinces of a new world: population, resources, the garrison
// strength, the site chances, the known site and the random sites, with the
// draws they take and the era's share.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "map/setup/stocking.h"
#include "tests/map/setup/setupfx.h"
#include "world/units/unit.h"
#include "world/units/unitcount.h"

using namespace setupfx;

namespace {

// Checks how a new world's provinces get their people, resources, garrisons and sites, on a 4 x 4
// grid with the hand-made site table. The steps all draw from one global generator, so a test
// either peeks at the coming draw, predicts the state with after, or rewinds with atstate before
// it calls the step. The early tests take single steps on province 6, an inland province; the
// later ones run stocklands over the whole grid and compare the results in land.
class Stocking : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The grid comes first because it clears the world; it also puts mapindependents and
        // mapfeatures back to -1, which some tests change and leave changed. The site table must
        // be filled before countsites goes over it.
        gridworld(4, 4);
        fixturesites();
        countsites();
        gameinfo.era = 2;
        gameinfo.indepstr = 3;
        gameinfo.sitefreq = 40;
        setgamernd(77);
        debuglevel = 0;
    }
    void TearDown() override { debuglevel = 1; }
    static int vp(int lnr) { return land[lnr].lval3 & thronemask; }
    static int sitecount(int lnr)
    {
        int n = 0;
        for (int s : land[lnr].sites) n += s > 0;
        return n;
    }
    // The value with the generator at the same state for every call.
    template <class F>
    static int atstate(const gamerndstate &st, F f)
    {
        // The state is set but not put back afterwards, so the generator stays wherever f leaves
        // it. Callers that compare several results must pass the same st each time.
        gamernd = st;
        return f();
    }
};

// Bases are worked out in whole numbers before the draw: small waste is 600 - 360 = 240, and a
// draw of 101 percent then gives 242. Sea provinces use a wider spread than land, 75 steps from 50
// against 50 steps from 75.
TEST_F(Stocking, PopulationBySizeTerrainAndDraw)
{
    struct row {
        const char *name;
        std::initializer_list<int> bits;
        int base;  // before the draw's percentage
        bool sea;
    };
    const row rows[] = {
        {"plain", {}, 1200, false},
        {"small", {tb_small}, 600, false},
        {"large", {tb_large}, 1800, false},
        {"farmland", {tb_farm}, 1200 + 1200 * 40 / 100, false},
        {"small waste", {tb_small, tb_waste}, 600 - 600 * 60 / 100, false},
        {"deep sea", {tb_sea, tb_deepsea}, 1200 - 1200 * 40 / 100, true},
        {"kelp", {tb_sea, tb_forest}, 1200 + 1200 * 20 / 100, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        setterrain(6, r.bits);
        for (int i = 0; i < 20; i++) {
            // The peek has to come before the call, because stockpopulation takes this very draw
            // and moves the generator on; that also gives each of the 20 rounds a new percentage.
            const int pct = r.sea ? rndnpeek(75) + 50 : rndnpeek(50) + 75;
            EXPECT_EQ(stockpopulation(6), r.base * pct / 100);
        }
    }
}

TEST_F(Stocking, ResourcesByTerrain)
{
    struct row {
        const char *name;
        std::initializer_list<int> bits;
        int num, den;  // against plain land of the same draw
    };
    const row rows[] = {
        {"mountains", {tb_mountains}, 2, 1},      {"forest", {tb_forest}, 16, 10},
        {"highlands", {tb_highlands}, 14, 10},    {"cave forest", {tb_cave, tb_forest}, 1, 1},
        {"crystal cave", {tb_cave, tb_highlands}, 16, 10}, {"drip cave", {tb_cave, tb_swamp}, 2, 1},
        {"cave", {tb_cave}, 1, 1},                {"kelp", {tb_sea, tb_forest}, 1, 1},
        {"gorge", {tb_sea, tb_highlands}, 14, 10}, {"deep sea", {tb_sea, tb_deepsea}, 12, 10},
        {"sea", {tb_sea}, 1, 1},                  {"waste", {tb_waste}, 1, 1},
    };
    for (int seed = 1; seed < 30; seed++) {
        setgamernd(seed);
        const gamerndstate st = gamernd;
        setterrain(6, {});
        const int plain = atstate(st, [] { return stockresources(6); });
        EXPECT_GT(plain, BASERES);
        // Each terrain replays the draw that plain land got, so the ratio is exact and not a
        // matter of chance.
        for (const row &r : rows) {
            setterrain(6, r.bits);
            EXPECT_EQ(atstate(st, [] { return stockresources(6); }), plain * r.num / r.den) << r.name;
        }
        // The factors apply one after another and each step rounds down: a plain value of 107
        // becomes 53, then 26, then 41, where a single factor of 0.4 would give 42.
        setterrain(6, {tb_small, tb_farm, tb_forest});
        EXPECT_EQ(atstate(st, [] { return stockresources(6); }), plain / 2 * 5 / 10 * 16 / 10);
        setterrain(6, {tb_large});
        EXPECT_EQ(atstate(st, [] { return stockresources(6); }), plain + plain / 2);
    }
}

TEST_F(Stocking, GarrisonStrength)
{
    struct row {
        int mapindep, indepstr, population, vplevel, want;
    };
    // With mapindependents at -1 the game's strength counts: it rises by one above 1000, 1500 and
    // 2000 people, falls in thinly peopled land but stays at least 1, and two victory points add
    // 6, so 5 + 3 + 6 = 14. Strength 0 stays 0 despite victory points. A mapindependents of 0 or
    // more replaces the whole sum.
    const row rows[] = {
        {-1, 0, 2500, 3, 0},  {-1, 3, 500, 0, 3},  {-1, 3, 1000, 0, 3},  {-1, 3, 1001, 0, 4},  {-1, 3, 1501, 0, 5},
        {-1, 3, 2001, 0, 6},  {-1, 3, 349, 0, 2},   {-1, 3, 149, 0, 1},   {-1, 1, 100, 0, 1},
        {-1, 5, 2100, 2, 14}, {0, 9, 2100, 2, 0},   {7, 0, 100, 0, 7},
    };
    for (const row &r : rows) {
        mapindependents = r.mapindep;
        gameinfo.indepstr = uint8_t(r.indepstr);
        land[6].population = int16_t(r.population);
        land[6].lval3 = uint8_t(r.vplevel);
        EXPECT_EQ(garrisonstrength(6), r.want) << r.mapindep << " " << r.indepstr << " " << r.population;
    }
}

TEST_F(Stocking, SiteChanceByTerrain)
{
    struct row {
        std::initializer_list<int> bits;
        int vplevel, want;
    };
    // Site frequency 40.
    const row rows[] = {
        {{}, 0, 40},
        {{}, 1, 60},
        {{tb_manysites, tb_forest}, 2, 65},
        {{tb_farm}, 0, 20},
        {{tb_farm, tb_forest}, 0, 20},
        {{tb_cave, tb_forest}, 0, 50},
        {{tb_cave, tb_highlands}, 0, 60},
        {{tb_waste}, 0, 60},
        {{tb_swamp}, 0, 50},
        {{tb_sea, tb_forest}, 0, 40},
        {{tb_forest}, 0, 50},
        {{tb_mountains}, 0, 50},
        {{tb_sea, tb_highlands}, 0, 60},
        {{tb_highlands}, 0, 45},
        {{tb_sea, tb_deepsea}, 0, 50},
        {{tb_sea}, 1, 60},
    };
    // The terms do not simply add up: farmland with forest stays at 20 like bare farmland, and in
    // a cave the forest and highlands bits give 50 and 60 by the cave's own rules.
    for (const row &r : rows) {
        setterrain(6, r.bits);
        land[6].lval3 = uint8_t(r.vplevel);
        EXPECT_EQ(sitechance(6), r.want);
    }
    gameinfo.sitefreq = 10;
    land[6].lval3 = 0;
    setterrain(6, {tb_farm});
    EXPECT_EQ(sitechance(6), 5);
    // A mapfeatures of 0 takes plain land down to 0, yet farmland still gets 5.
    mapfeatures = 0;
    EXPECT_EQ(sitechance(6), 5);
    setterrain(6, {});
    EXPECT_EQ(sitechance(6), 0);
}

TEST_F(Stocking, WithoutSiteBitsTheKnownSiteStepDrawsOnceOrTwice)
{
    setterrain(6, {});
    int once = 0, twice = 0;
    for (int seed = 1; seed < 200; seed++) {
        setgamernd(seed);
        // A first draw below 5 ends the step; otherwise a second draw follows. The expected state
        // must be taken before the call, and after leaves the generator where it was, so the step
        // starts from the same point.
        const int draws = rndnpeek(100) < 5 ? 1 : 2;
        const gamerndstate want = after(draws, 100);
        EXPECT_EQ(stockknownsite(6), -1);
        EXPECT_TRUE(samestate(gamernd, want)) << seed;
        (draws == 1 ? once : twice)++;
    }
    // Shows that the seeds reached both cases, so neither goes untested.
    EXPECT_GT(once, 0);
    EXPECT_GT(twice, 0);
}

TEST_F(Stocking, KnownSiteFollowsTheFirstSiteBit)
{
    struct row {
        std::initializer_list<int> bits;
        int path;
    };
    // With two site bits the lower path wins, whatever the order in the row: fire (0) before death
    // (5), blood (8) before holy (9).
    const row rows[] = {
        {{tb_earthsite}, 3},
        {{tb_deathsite, tb_firesite}, 0},
        {{tb_holysite, tb_bloodsite}, 8},
        {{tb_holysite}, 9},
        {{tb_naturesite, tb_forest}, 6},
    };
    for (const row &r : rows) {
        std::memset(land[6].sites, 0, sizeof land[6].sites);
        // Run after the province's sites are wiped, so that the site found for the previous row no
        // longer counts as placed.
        countsites();
        setterrain(6, r.bits);
        const int s = stockknownsite(6);
        ASSERT_GT(s, 0);
        // Path and level are compared instead of the row number, since rarity 1 and 2 rows also
        // have paths 0 to 2 at level 0.
        EXPECT_EQ(site[s].path, r.path);
        EXPECT_EQ(site[s].level, 0);
        EXPECT_EQ(sitecount(6), 1);
        EXPECT_TRUE(usedsite[s]);
    }
}

TEST_F(Stocking, ChanceOfZeroStillHitsOnADrawOfZero)
{
    setterrain(6, {});
    int tested = 0;
    for (int seed = 1; seed < 3000 && tested < 5; seed++) {
        setgamernd(seed);
        // Only seeds whose first draw is 0 matter, about one in a hundred. A hit there means that
        // a draw equal to the chance counts.
        if (rndnpeek(100) != 0) continue;
        std::memset(land[6].sites, 0, sizeof land[6].sites);
        EXPECT_GE(stockrandomsites(6, 0), 1) << seed;
        tested++;
    }
    // Without this the test would pass even if no seed had given a draw of 0.
    EXPECT_EQ(tested, 5);
}

TEST_F(Stocking, MapUnitsKeepTheirProvinceUngarrisonedButStocked)
{
    highestunit = 0;
    std::memset(&unit[0], 0, sizeof unit[0]);
    unit[0].hp = 10;
    unit[0].lnr = 6;
    unit[0].owner = 0;
    unit[0].master = -1;
    // Stocking must replace the -1 with the default type even though the garrison is left out.
    land[6].popnr = -1;
    stocklands();
    EXPECT_GT(land[6].population, 0);
    EXPECT_GT(land[6].lval2, 0);
    EXPECT_EQ(land[6].popnr, DEFAULTPOPTYPE);
    EXPECT_STREQ(land[6].name2, land[6].name);
    // Still just the map's own unit: its presence kept a garrison from being added.
    EXPECT_EQ(countunitsin(6, -1), 1);
    // Its neighbours, empty before, got their garrisons.
    for (int l : {2, 5, 7, 10}) EXPECT_GT(countunitsin(l, -1), 0) << l;
}

TEST_F(Stocking, EveryProvinceOnAPlaneExceptCaveWallIsStocked)
{
    setterrain(7, {tb_cavewall});
    // An empty name must be filled in during stocking, and name2 must then match it.
    land[3].name[0] = 0;
    stocklands();
    for (int l = 1; l <= highestland; l++) {
        if (l == 7) {
            EXPECT_EQ(land[l].population, 0);
            continue;
        }
        EXPECT_GT(land[l].population, 0) << l;
        EXPECT_GE(land[l].lval7, -50) << l;
        EXPECT_LE(land[l].lval7, 50) << l;
        EXPECT_NE(land[l].popnr, -1) << l;
        EXPECT_STREQ(land[l].name2, land[l].name);
    }
    EXPECT_NE(land[3].name[0], 0);
}

TEST_F(Stocking, SitesLeaveTheVictoryPointsAlone)
{
    // At 100 each province is sure to get a site, so the victory points are checked where sites
    // were really placed.
    gameinfo.sitefreq = 100;
    for (int l = 1; l <= highestland; l++) land[l].lval3 = 2;
    stocklands();
    int withsites = 0;
    for (int l = 1; l <= highestland; l++) {
        EXPECT_EQ(vp(l), 2) << l;
        withsites += sitecount(l) > 0;
    }
    EXPECT_EQ(withsites, highestland);
}

TEST_F(Stocking, LateEraHasAFifthMoreThanMiddleEra)
{
    // No row of the table is kept out by the era, so both worlds draw alike.
    site[s_oldfield].loc = sl_plain;
    // Units of the map stand in every province, so no garrison is drawn:
    // the garrisons of the eras differ.
    auto run = [this](int era) {
        SetUp();
        // SetUp has just rebuilt the table with sl_notearly on this row, so the flag must come off
        // again here, or the early world would choose among fewer sites and its draws would drift
        // apart from the others.
        site[s_oldfield].loc = sl_plain;
        highestunit = highestland - 1;
        for (int u = 0; u < highestland; u++) {
            std::memset(&unit[u], 0, sizeof unit[u]);
            unit[u].hp = 10;
            // Unit rows count from 0 and provinces from 1, so unit u stands in province u + 1.
            unit[u].lnr = int16_t(u + 1);
            unit[u].master = -1;
        }
        setterrain(2, {tb_forest});
        setterrain(5, {tb_sea, tb_deepsea});
        setterrain(9, {tb_mountains, tb_large});
        gameinfo.era = int16_t(era);
        // The era and seed are set after SetUp, which would otherwise put back era 2 and seed 77.
        setgamernd(31337);
        stocklands();
        std::vector<std::pair<int, int>> r;
        for (int l = 1; l <= highestland; l++) r.push_back({land[l].population, land[l].lval2});
        return r;
    };
    const auto mid = run(2), late = run(3), early = run(1);
    // Empties the unit list so that these units do not stand in the worlds of later tests.
    highestunit = -1;
    for (size_t i = 0; i < mid.size(); i++) {
        // The era's share applies to the finished, already rounded value: a middle-era 1203 gives
        // 1443 late and 962 early.
        EXPECT_EQ(late[i].first, mid[i].first * 12 / 10) << i + 1;
        EXPECT_EQ(late[i].second, mid[i].second * 12 / 10) << i + 1;
        EXPECT_EQ(early[i].first, mid[i].first * 8 / 10) << i + 1;
        EXPECT_EQ(early[i].second, mid[i].second * 8 / 10) << i + 1;
    }
}

}  // namespace
