// What an army could reach from a province: the spread of route costs out
// of it, held against a plain cheapest-route search over the same step
// prices; and where a province's links to other planes lead.
#include <gtest/gtest.h>

#include <queue>
#include <vector>

#include "runtime/exit.h"
#include "tests/world/fixture_common.h"
#include "tests/world/fixture_map.h"
#include "world/armies/moveflags.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/plane.h"

namespace {

constexpr int nat_a = mapfx::nat_a;
constexpr int nat_b = mapfx::nat_b;

// The cleared world is shared by the whole suite, while the map is built again before each test,
// so a test may rewrite links or planes without upsetting the next one.
class Spread : public testing::Test {
protected:
    static void SetUpTestSuite() { clearworld(1); }
    void SetUp() override
    {
        nocrashbox = 1;
        // Enchantments are emptied before the map is built, so that none left in the table can
        // have a say in the step prices.
        for (enchrec &e : ench) e.enchnr = 0;
        highestench = -1;
        mapfx::buildmap();
    }
    void TearDown() override { highestland = -1; }
};

// Cheapest cost out of from to every province, by the step prices alone.
std::vector<int> cheapest(int nation, int from, int32_t flags)
{
    std::vector<int> d(MAXLAND, NOPATH);
    using item = std::pair<int, int>;
    // With std::greater the queue hands out the smallest pair first, and pairs compare by cost
    // before province.
    std::priority_queue<item, std::vector<item>, std::greater<item>> q;
    d[from] = 0;
    q.push({0, from});
    while (!q.empty()) {
        auto [c, p] = q.top();
        q.pop();
        // A province is queued again whenever its cost drops, and the older entry stays in the
        // queue. Such an entry costs more than d[p] by now and is skipped.
        if (c > d[p]) continue;
        for (int i = 0; i < MAXNBR && landmap[p].nbr[i] > 0; i++) {
            const int n = landmap[p].nbr[i];
            const int s = osmc(nation, p, n, flags);
            // A price of NOPATH or more is a closed step. Routes of equal cost are dropped too, so
            // steps that cost nothing cannot keep the loop running round a circle.
            if (s >= NOPATH || c + s >= d[n]) continue;
            d[n] = c + s;
            q.push({d[n], n});
        }
    }
    return d;
}

TEST_F(Spread, CostsOutOfTheProvinceAreTheCheapestRoutes)
{
    struct spreadcase {
        const char *what;
        int nation, from;
        int32_t flags;
    } cases[] = {
        {"walkers from home", nat_a, 1, mv_land | 14},
        {"walkers from a foreign province", nat_a, 3, mv_land | 14},
        {"waders reach the sea", nat_a, 2, mv_land | mv_water | 20},
        {"climbers take the pass", nat_a, 8, mv_land | mv_mountain | 30},
        {"the other nation walking", nat_b, 4, mv_land | 14},
        {"the turn screen's walker when nothing is selected", nat_a, 6, 0x20E},
    };
    for (const spreadcase &k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<int> want = cheapest(k.nation, k.from, k.flags);
        // The plain search has no step limit, so the two agree only while a limit of 10 is wide
        // enough for the cheapest routes on this map.
        spreadpath(k.nation, k.from, k.flags, 10);
        for (int p = 1; p <= highestland; p++) EXPECT_EQ(spreaddist[p], want[p]) << "province " << p;
    }
}

TEST_F(Spread, AStepLimitOfZeroReachesOnlyTheNeighbours)
{
    spreadpath(nat_a, 2, mv_land | 14, 0);
    EXPECT_EQ(spreaddist[2], 0);
    EXPECT_LT(spreaddist[1], NOPATH) << "1 borders 2";
    EXPECT_LT(spreaddist[3], NOPATH) << "3 borders 2";
    EXPECT_EQ(spreaddist[4], NOPATH) << "4 lies two steps away";
    EXPECT_EQ(spreaddist[6], NOPATH);
    // A province past the map reaches nothing and leaves nothing behind.
    spreadpath(nat_a, highestland + 1, mv_land | 14, 10);
    // The spread before this one gave provinces 1, 2 and 3 a cost, so the loop also shows that old
    // results are wiped.
    for (int p = 1; p <= highestland; p++) EXPECT_EQ(spreaddist[p], NOPATH);
}

TEST_F(Spread, GateNeighboursCountOnlyLinksToOtherPlanes)
{
    const planerec keep0 = plane[0], keep1 = plane[1];
    const int keephigh = highestplane;
    // Planes: 1..9 the surface, 10..11 the deep.
    plane[0].first = 1, plane[0].last = 9;
    plane[1].first = 10, plane[1].last = 11;
    highestplane = 1;
    struct gatecase {
        const char *what;
        std::vector<int> nbrs;  // of province 1, in list order
        int n, want;
    } cases[] = {
        {"the first link to the deep", {2, 10, 5}, 0, 10},
        {"only one such link: the second is none", {2, 10, 5}, 1, -1},
        {"two links in list order", {11, 2, 10}, 1, 10},
        {"no link at all", {2, 5}, 0, -1},
        {"a list ending early hides what lies after it", {2, 0, 10}, 0, -1},
    };
    for (const gatecase &k : cases) {
        SCOPED_TRACE(k.what);
        // The whole list is zeroed first, as a shorter row would otherwise keep links of the row
        // before it.
        for (int i = 0; i < MAXNBR; i++) landmap[1].nbr[i] = 0;
        for (size_t i = 0; i < k.nbrs.size(); i++) landmap[1].nbr[i] = static_cast<int16_t>(k.nbrs[i]);
        // The count starts at 0 and passes over links inside the plane: in {11, 2, 10} the deep
        // link 11 is number 0, 2 is skipped, and 10 is number 1.
        EXPECT_EQ(gateneighbour(1, k.n), k.want);
    }
    EXPECT_EQ(gateneighbour(-1, 0), -1);
    plane[0] = keep0, plane[1] = keep1, highestplane = keephigh;
}

}  // namespace
