// The path finder on the small fixture map: step prices, distance tables,
// next steps, ties, closed borders and unreachable provinces.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/world/fixture_common.h"
#include "tests/world/fixture_map.h"
#include "runtime/exit.h"
#include "world/armies/moveflags.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/provquery.h"

using namespace mapfx;

namespace {

// The movement points sit in the low bits of the same word as the ability flags, so a plain OR
// adds them, and a test that wants other points must first clear mv_points.
constexpr int32_t walker = mv_land | 30;           // walks on land, 30 points
// Each variant below is the walker plus one ability, still with land movement and 30 points, so a
// price that differs from the walker's comes from that ability alone.
constexpr int32_t sneaker = walker | mv_stealth;
constexpr int32_t forester = walker | mv_forest;
constexpr int32_t climber = walker | mv_mountain;
constexpr int32_t wader = walker | mv_water;         // land and sea
constexpr int32_t swimmer = walker | mv_swim;
constexpr int32_t flyer = walker | mv_fly;
constexpr int32_t blinker = walker | mv_teleport;

// Gives each test a freshly built small map with no world enchantment in force. Tests may
// therefore edit landmap, land and ench directly, without undoing it themselves.
class PathFind : public testing::Test {
protected:
    // Runs once before the first test of the suite, while the map itself is rebuilt for each test
    // in SetUp.
    static void SetUpTestSuite() { clearworld(1); }
    void SetUp() override
    {
        nocrashbox = 1;
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        buildmap();
    }
    void TearDown() override
    {
        // The world is global and outlives the fixture, so the province count and the enchantments
        // are emptied for whatever test runs next.
        highestland = -1;
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
    }
};

using fxcommon::worldench;

// One step asked of osmc: the nation moving, both provinces, the movement word, the cold set on
// the whole map and the expected price, NOPATH when the step is closed.
struct stepcase {
    const char *what;
    int nation, from, to;
    int32_t flags;
    int cold;  // heat-cold scale of every province
    int cost;
};

TEST_F(PathFind, StepCostsFollowTerrainOwnerAndBorder)
{
    // A price is the sum of a half paid at each end. For nat_a a friendly plain is 3 and a foreign
    // one 7, giving 3 + 3 = 6, 3 + 7 = 10 and 7 + 7 = 14; stealth lowers the foreign half to 6,
    // giving 9 and 12. Forest is 5, or 3 by road and 2 by road with forest survival; highlands are
    // 6 and the sea 5. Cold of 1 adds 1 to each plain, so the frozen river costs 4 + 4 = 8.
    const stepcase cases[] = {
        {"friendly plain to friendly plain", nat_a, 1, 2, walker, 0, 6},
        {"friendly plain into a foreign plain", nat_a, 2, 3, walker, 0, 10},
        {"between two foreign plains", nat_a, 3, 4, walker, 0, 14},
        {"stealthy into a foreign plain", nat_a, 2, 3, sneaker, 0, 9},
        {"stealthy between foreign plains", nat_a, 3, 4, sneaker, 0, 12},
        {"the owner walks its own plains", nat_b, 3, 4, walker, 0, 6},
        {"plain into forest", nat_a, 1, 5, walker, 0, 8},
        {"road between forests", nat_a, 5, 6, walker, 0, 6},
        {"road between forests with forest survival", nat_a, 5, 6, forester, 0, 4},
        {"plain into highlands", nat_a, 2, 7, walker, 0, 9},
        {"pass shut to walkers in mild weather", nat_a, 7, 8, walker, 0, NOPATH},
        {"pass open to climbers", nat_a, 7, 8, climber, 0, 8},
        {"pass open to flyers at flat price", nat_a, 7, 8, flyer, 0, 6},
        {"pass open to walkers when both sides are warm", nat_a, 7, 8, walker, -1, 12},
        {"pass shut to walkers in the cold", nat_a, 7, 8, walker, 2, NOPATH},
        {"walkers cannot step into the sea", nat_a, 1, 9, walker, 0, NOPATH},
        {"onto the sea with water and land", nat_a, 1, 9, wader, 0, 8},
        {"river shut to walkers", nat_a, 1, 10, walker, 0, NOPATH},
        {"river frozen in the cold, snow costs", nat_a, 1, 10, walker, 1, 8},
        {"swimmers cross the river", nat_a, 1, 10, swimmer, 0, 6},
        {"teleport costs the flat step", nat_a, 2, 3, blinker, 0, 6},
        {"not neighbours", nat_a, 1, 4, walker, 0, NOPATH},
        {"no movement points", nat_a, 1, 2, mv_land, 0, NOPATH},
    };
    for (const stepcase &c : cases) {
        setcold(c.cold);
        EXPECT_EQ(osmc(c.nation, c.from, c.to, c.flags), c.cost) << c.what;
        // An open step must cost the same in both directions, since the same two halves are added;
        // closed steps are checked one way only.
        if (c.cost != NOPATH) {
            EXPECT_EQ(osmc(c.nation, c.to, c.from, c.flags), c.cost) << c.what << " (back)";
        }
    }
}

// Snow is paid on cold open land only: caves and the sea keep their price.
TEST_F(PathFind, SnowSurchargeOnlyOnColdOpenLand)
{
    // Province 11 is otherwise priced like a friendly plain; as a cave its half is 4 instead of 3.
    landmap[11].terrain = tmask(tb_cave);
    const struct {
        const char *what;
        int lnr, to, cold;
        int32_t flags;
        int half;
    } rows[] = {
        {"plain in mild weather", 2, 1, 0, walker, 3},
        {"cold plain", 2, 1, 1, walker, 4},
        {"cold plain, snow-footed", 2, 1, 1, walker | mv_snow, 3},
        {"cold forest", 5, 1, 2, walker, 6},
        {"cave in mild weather", 11, 1, 0, walker, 4},
        {"cold cave", 11, 1, 1, walker, 4},
        {"cold sea", 9, 1, 1, wader, 5},
    };
    for (const auto &r : rows) {
        setcold(0);
        // Only the paying province is made cold, after the whole map was set back to 0, so a
        // surcharge cannot come from the other end or from an earlier row.
        setcold(r.lnr, r.cold);
        EXPECT_EQ(halfcost(nat_a, r.lnr, r.to, r.flags), r.half) << r.what;
    }
    setcold(0);
    setcold(11, 1);
    // The mild plain pays 3 and the cave 4 in spite of its cold, which makes 7 both ways.
    EXPECT_EQ(osmc(nat_a, 1, 11, walker), 7) << "mild plain into a cold cave";
    EXPECT_EQ(osmc(nat_a, 11, 1, walker), 7);
}

TEST_F(PathFind, ImpassableAndOwnLandsAndFrozenSeas)
{
    // An impassable border stops a walker, opens at the flat price of 6 with mv_flat, and closes
    // even to a teleporter that also carries mv_noimpass.
    link(2, 11, bf_impassable);
    EXPECT_EQ(osmc(nat_a, 2, 11, walker), NOPATH);
    EXPECT_EQ(osmc(nat_a, 2, 11, walker | mv_flat), 6);
    EXPECT_EQ(osmc(nat_a, 2, 11, blinker | mv_noimpass), NOPATH);
    EXPECT_EQ(osmc(nat_a, 2, 3, walker | mv_ownlands), NOPATH);
    EXPECT_EQ(osmc(nat_a, 1, 2, walker | mv_ownlands), 6);
    // The enchantment works without any cold scale: the river opens at 3 + 3 = 6, not the 8 of a
    // cold map, because no snow is paid.
    worldench(ench_frozenseas);
    EXPECT_EQ(osmc(nat_a, 1, 9, wader), NOPATH) << "coast shut while the seas are frozen";
    EXPECT_EQ(osmc(nat_a, 1, 10, walker), 6) << "rivers freeze with the seas";
}

TEST_F(PathFind, DistanceTableHoldsCheapestCostToDestination)
{
    calcdist(nat_a, 4, walker, 10);
    // Entries are totals from each province to 4, built backwards: 3 pays 14, 2 pays 14 + 10 = 24,
    // 1 pays 24 + 6 = 30 and 5 pays 30 + 8 = 38. Province 10 has its river to 1 closed and gets 44
    // + 8 = 52 by way of 6. The destination itself is 0, and index 0 is a filler that the loop
    // skips.
    const int expect[12] = {0, 30, 24, 14, 0, 38, 44, 33, NOPATH, NOPATH, 52, 24};
    for (int l = 1; l <= 11; l++) EXPECT_EQ(move_pathdist[l], expect[l]) << "province " << l;
}

TEST_F(PathFind, NextStepRouteAndTiesTakeTheEarlierNeighbour)
{
    int ok = -1, cost = -1;
    EXPECT_EQ(findpath(nat_a, 1, 3, walker, &ok, &cost), 2);
    EXPECT_EQ(ok, 1);
    // The cost handed back is what remains after the first step: the route costs 6 + 10 = 16, and
    // 10 is left from province 2.
    EXPECT_EQ(cost, 10);
    EXPECT_EQ(move_path[0], 1);
    EXPECT_EQ(move_path[1], 2);
    EXPECT_EQ(move_path[2], 3);
    EXPECT_EQ(move_path[3], -1);

    // The same map with 11 listed before 2 among 1's neighbours.
    landmap[1].nbr[0] = 11;
    // Going by 2 or by 11 costs 16 either way, so the order in nbr alone decides. The border flags
    // in nbrflag go by the same slots and are not swapped here, so a flag on one of these links
    // would now apply to the other.
    landmap[1].nbr[4] = 2;
    EXPECT_EQ(findpath(nat_a, 1, 3, walker, &ok, &cost), 11);
    EXPECT_EQ(move_path[1], 11);
    EXPECT_EQ(move_path[2], 3);
}

TEST_F(PathFind, ReachableThisMonthOnlyWithinThePoints)
{
    int ok = -1, cost = -1;
    EXPECT_EQ(findpath(nat_a, 1, 3, (walker & ~mv_points) | 16, &ok, &cost), 2);
    EXPECT_EQ(ok, 1) << "16 points cover two steps costing 16";
    EXPECT_EQ(findpath(nat_a, 1, 3, (walker & ~mv_points) | 15, &ok, &cost), 2);
    EXPECT_EQ(ok, 0) << "one point short";
    // One point does not pay for the 10 of this step, yet ok is 1 because the destination is the
    // very next province; nothing remains after it, so the cost is 0.
    EXPECT_EQ(findpath(nat_a, 2, 3, (walker & ~mv_points) | 1, &ok, &cost), 3);
    EXPECT_EQ(ok, 1) << "a direct neighbour is always reached";
    EXPECT_EQ(cost, 0);
}

TEST_F(PathFind, RefusalsAndUnreachableTargets)
{
    // Refused searches return 0 with ok 0 and cost NOPATH. A bad destination terrain or a lack of
    // points also writes a log line, while the start itself, province 0 and an unreachable target
    // stay silent.
    struct refusal {
        const char *what;
        int from, dest;
        int32_t flags;
        const char *log;
    } cases[] = {
        {"the start itself", 1, 1, walker, ""},
        {"no province", 0, 3, walker, ""},
        {"sea without water", 1, 9, walker, "findpath, bad ms dest\n"},
        {"land without land", 9, 1, mv_water | 30, "findpath, bad ms dest\n"},
        {"no movement points", 1, 3, mv_land, "findpath, no speed\n"},
        {"behind a closed pass", 1, 8, walker, ""},
    };
    const int oldlevel = debuglevel;
    debuglevel = 1;
    for (const refusal &c : cases) {
        // Both start at -1, a value no refusal may leave, so a return that forgets to write them
        // fails the checks.
        int ok = -1, cost = -1;
        testing::internal::CaptureStdout();
        const int next = findpath(nat_a, c.from, c.dest, c.flags, &ok, &cost);
        // The capture ends before the checks, because the test framework prints its own failures
        // to stdout and they would be swallowed otherwise.
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(next, 0) << c.what;
        EXPECT_EQ(ok, 0) << c.what;
        EXPECT_EQ(cost, NOPATH) << c.what;
        EXPECT_EQ(out, c.log) << c.what;
    }
    debuglevel = oldlevel;
    EXPECT_EQ(pathsteps(1, 8), 3) << "flat steps ignore the pass";
    EXPECT_EQ(pathstepsland(1, 9), NOPATH) << "land-only route never reaches the sea";
}

TEST_F(PathFind, StepCountsOfTheTravelHelpers)
{
    EXPECT_EQ(pathsteps(1, 1), 0);
    EXPECT_EQ(pathsteps(1, 2), 1);
    EXPECT_EQ(pathsteps(1, 3), 2);
    EXPECT_EQ(pathsteps(1, 4), 3);
    EXPECT_EQ(pathsteps(0, 4), NOPATH);
    // The four steps are, for instance, 6, 5, 1, 2, 7; terrain and owner prices play no part in
    // the count.
    EXPECT_EQ(pathstepsland(6, 7), 4);
    EXPECT_EQ(pathstepsland(6, 8), NOPATH) << "never over a pass";
}

TEST_F(PathFind, LongRoutesGiveAStepButNotThisMonth)
{
    // 21 steps through cold foreign swamps at 8 + 4 a half: 504 points.
    highestland = 33;
    // Provinces 12 to 33 form a single chain of 22 provinces and 21 links, so there is just one
    // route to find.
    for (int l = 12; l <= 33; l++) {
        prov(l, tmask(tb_swamp), nat_b);
        land[l].scale[sc_cold] = 1;
        if (l > 12) link(l - 1, l);
    }
    // The cold was written straight into land[].scale, so the kept scales are cleared before a
    // search asks for them.
    clearallscales();
    int ok = -1, cost = -1;
    EXPECT_EQ(findpath(nat_a, 33, 12, mv_land | 255, &ok, &cost), 32);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(move_pathdist[33], 504);
    // Each step costs 12 + 12 = 24, so 21 steps make 504, and 504 - 24 = 480 remains after the
    // first. The total is far beyond 255 points, hence ok is 0.
    EXPECT_EQ(cost, 480);
    EXPECT_EQ(move_path[21], 12);
    EXPECT_EQ(move_path[22], -1);
}

// A search keeps the prices of the steps it has asked for and reads the
// world's weather once; the plain road prices every step anew. On random
// maps of every terrain, owner, border and cold, under every world weather,
// both give the same tables, next steps, costs and routes.
TEST_F(PathFind, KeptPricesGiveThePlainSearchsTablesAndRoutes)
{
    // The bounds given to pick below, 9 for these, 8 for the borders and 18 for the moves, are the
    // array lengths and must change with them. The repeated zeros among the borders make open ones
    // more frequent.
    const uint64_t kinds[] = {0,
                              tmask(tb_forest),
                              tmask(tb_highlands),
                              tmask(tb_swamp),
                              tmask(tb_waste),
                              tmask(tb_sea),
                              tmask(tb_cave),
                              tmask(tb_cave) | tmask(tb_highlands),
                              tmask(tb_forest) | tmask(tb_swamp)};
    const int borders[] = {0, 0, 0, bf_road, bf_pass, bf_river, bf_impassable, bf_road | bf_river};
    const int32_t moves[] = {mv_land, mv_water, mv_forest, mv_mountain, mv_swamp, mv_waste, mv_snow, mv_stealth,
                             mv_fly, mv_flat, mv_swim, mv_teleport, mv_frozencoast, mv_ownlands, mv_novoid,
                             mv_nopass, mv_noriver, mv_noimpass};
    constexpr int cols = 12, rows = 15;
    int reached = 0;
    for (int seed = 1; seed <= 24; seed++) {
        // The generator starts afresh for each seed, so a map does not depend on how many numbers
        // earlier seeds drew.
        std::mt19937 g(static_cast<unsigned>(seed));
        auto pick = [&g](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
        highestland = cols * rows;
        for (int l = 1; l <= highestland; l++) {
            prov(l, kinds[pick(9)], pick(3) == 0 ? nat_b : nat_a);
            land[l].scale[sc_cold] = static_cast<int8_t>(pick(5) - 2);
        }
        for (int l = 1; l <= highestland; l++) {
            const int c = (l - 1) % cols;
            if (c + 1 < cols) link(l, l + 1, borders[pick(8)]);
            if (l + cols <= highestland) link(l, l + cols, borders[pick(8)]);
            // Some diagonals are added to the grid, about one in four, so that provinces have
            // differing numbers of neighbours and more routes compete.
            if (c + 1 < cols && l + cols < highestland && pick(4) == 0) link(l, l + cols + 1, borders[pick(8)]);
        }
        clearallscales();
        // SetUp ran only once for all 24 seeds, so the weather of the previous seed has to be
        // removed here. Seeds 1, 5, 9 and so on get frozen seas, seeds 2, 6, 10 and so on the
        // storm, and the other half none.
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        if (seed % 4 == 1) worldench(ench_frozenseas);
        if (seed % 4 == 2) worldench(16);  // a storm over the world
        for (int k = 0; k < 12; k++) {
            const int nation = pick(2) ? nat_a : nat_b;
            const int from = 1 + pick(highestland), dest = 1 + pick(highestland);
            int32_t flags = 10 + pick(60);
            for (int m = 0; m < 3; m++) flags |= moves[pick(18)];
            if (pick(3) > 0) flags |= mv_land;
            // Anything from 0 to 24 is drawn, so the tables are also compared when the search is
            // given few passes or none.
            const int passes = pick(25);
            std::string road[2];
            // The same question is put twice to the same world, first with kept prices and then
            // with plain ones, and everything it yields is written to a string for one comparison.
            for (int plain = 0; plain < 2; plain++) {
                pathsplain = plain;
                std::string &out = road[plain];
                calcdist(nation, dest, flags, passes);
                // The table must be written out before findpath is called, since findpath fills
                // move_pathdist anew for its own search.
                for (int l = 1; l <= highestland; l++)
                    out += std::to_string(move_pathdist[l]) + ":" + std::to_string(move_pathdone[l]) + " ";
                int ok = -1, cost = -1;
                const int next = findpath(nation, from, dest, flags, &ok, &cost);
                out += "| " + std::to_string(next) + " " + std::to_string(ok) + " " + std::to_string(cost) + " |";
                for (int i = 0; i < PATHLEN && move_path[i] > 0; i++) out += " " + std::to_string(move_path[i]);
                if (plain == 0 && next > 0) reached++;
            }
            // Reset before the assertion, because a failing ASSERT leaves the test at once and
            // would hand the plain setting on to later tests.
            pathsplain = 0;
            ASSERT_EQ(road[0], road[1]) << "seed " << seed << " search " << k;
        }
    }
    // Guards against a comparison that passes only because both ways find nothing. A search counts
    // once, in its first run, out of 24 x 12 = 288.
    EXPECT_GT(reached, 50) << "most searches find a step";
}

TEST_F(PathFind, BadNumbersStop)
{
    // The bad number ends the process with code 1, so each call runs in a child process and the
    // test itself carries on.
    EXPECT_EXIT(osmc(nat_a, -1, 2, walker), testing::ExitedWithCode(1), "osmc: bad srclnr");
    EXPECT_EXIT(osmc(nat_a, 1, -2, walker), testing::ExitedWithCode(1), "osmc: bad dstlnr");
    EXPECT_EXIT(setdist(nat_a, -1, walker), testing::ExitedWithCode(1), "setdist: bad lnr");
}

TEST_F(PathFind, CanStepAndGeography)
{
    EXPECT_EQ(canstep(1, 2, walker), 1);
    EXPECT_EQ(canstep(0, 2, walker), 1) << "no start: only the destination counts";
    EXPECT_EQ(canstep(1, 9, walker), 0);
    EXPECT_EQ(canstep(7, 8, walker), 0);
    EXPECT_EQ(isneighbour(1, 11), 1);
    EXPECT_EQ(isneighbour(1, 4), 0);
    EXPECT_EQ(isneighbour(0, 1), 0);
    EXPECT_EQ(iscoastal(1), 1);
    EXPECT_EQ(iscoastal(2), 0);
    // Even with the coastal bit set on it, a sea province is not reported as a coast.
    landmap[9].terrain |= tmask(tb_coastal);
    EXPECT_EQ(iscoastal(9), 0) << "the sea is never a coast";
    // Only the flag on province 1's side is changed. The coast check and the nbrblocked checks
    // further down rely on this edit.
    landmap[1].nbrflag[2] = bf_impassable;  // the link 1 -> 9
    EXPECT_EQ(iscoastal(1), 0) << "cliffs to the only sea";
    EXPECT_EQ(isisland(1), 0);
    // The first match in neighbour order is returned: a mask of 0 accepts the first neighbour, 2,
    // and a terrain that no neighbour has gives -1.
    EXPECT_EQ(nbrwithterrain(1, 0), 2);
    EXPECT_EQ(nbrwithterrain(1, tmask(tb_forest)), 5);
    EXPECT_EQ(nbrwithterrain(1, tmask(tb_swamp)), -1);
    EXPECT_EQ(nbrblocked(1, 9), 1);
    EXPECT_EQ(nbrblocked(1, 2), 0);
    EXPECT_EQ(nbrblocked(0, 2), 1);
}

TEST_F(PathFind, SeasonalBorderStateAsTheNationKnowsIt)
{
    // At scale 0 the pass is still snowed up and the river still open water, so a walker is
    // stopped by both; warmth of -1 opens the one and cold of 1 the other.
    EXPECT_EQ(passsnowed(nat_a, 7, 8), 1);
    setcold(-1);
    EXPECT_EQ(passsnowed(nat_a, 7, 8), 0);
    EXPECT_EQ(mountainpassok(7, 8, walker), 1);
    EXPECT_EQ(mountainpassok(7, 8, walker | mv_nopass), 0);
    EXPECT_EQ(waternotfrozen(nat_a, 1, 10), 1);
    setcold(1);
    EXPECT_EQ(waternotfrozen(nat_a, 1, 10), 0);
    EXPECT_EQ(frozenwaterok(1, 10, walker), 1);
    EXPECT_EQ(frozenwaterok(1, 10, walker | mv_noriver), 0);
    // Cold of 1 in every province does not stop sailing; only the enchantment set next does.
    EXPECT_EQ(sailweather(), 1);
    worldench(ench_frozenseas);
    EXPECT_EQ(sailweather(), 0);
}

} // namespace
