// The path finder on a full-size map: 1989 provinces on a 39 x 51 grid with
// mixed terrain, two owners, some roads, passes and rivers, and a sea strip.
#include <benchmark/benchmark.h>

#include <utility>

#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/armies/moveflags.h"
#include "world/provinces/pathfind.h"
#include "world/tables/reset.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

namespace {

// Times three questions put to the path finder: the whole distance table towards a destination,
// one path between opposite corners and the cost of a single step. They share one map, which the
// first benchmark to run builds and the later ones reuse. Provinces are numbered row by row from
// 1, so row r and column c give 1 + r * cols + c.
constexpr int cols = 39, rows = 51;  // 1989 provinces
constexpr int32_t walker = mv_land | mv_water | 40;

// Writes the link into both provinces' lists, each time in the first slot holding less than 1, so
// the lists must be zeroed beforehand.
void link(int a, int b, int flag)
{
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        landmaprec &m = landmap[x];
        int i = 0;
        while (i < MAXNBR && m.nbr[i] >= 1) i++;
        if (i == MAXNBR) return;
        m.nbr[i] = static_cast<int16_t>(y);
        m.nbrflag[i] = static_cast<int16_t>(flag);
    }
}

void buildbigmap()
{
    // The library may call a benchmark function several times while it settles the iteration
    // count; the map is built once for them all.
    static bool built = false;
    if (built) return;
    built = true;
    debuglevel = 0;
    clearworld(1);
    turn = 0;
    highestland = cols * rows;
    const uint64_t kinds[] = {0, tmask(tb_forest), tmask(tb_highlands), tmask(tb_swamp),
                              tmask(tb_waste), 0, tmask(tb_farm)};
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            const int l = 1 + r * cols + c;
            landmaprec &m = landmap[l];
            for (int i = 0; i < MAXNBR; i++) m.nbr[i] = m.nbrflag[i] = 0;
            // Row 1, column 2 gives (7 + 6) % 7 = 6, farmland.
            m.terrain = c == 19 ? tmask(tb_sea) : kinds[(r * 7 + c * 3) % 7];
            land[l].owner = land[l].fortowner = static_cast<int16_t>(c < 19 ? 5 : 6);
        }
    // A second pass, because link() also writes to provinces further on, whose lists the first
    // pass would still have zeroed.
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < cols; c++) {
            const int l = 1 + r * cols + c;
            // Row 0, column 2 gives 34 % 11 = 1, a pass to the right.
            const int h = (r * 31 + c * 17) % 11;
            const int flag = h == 0 ? bf_road : h == 1 ? bf_pass : h == 2 ? bf_river : 0;
            if (c + 1 < cols) link(l, l + 1, flag);
            if (r + 1 < rows) link(l, l + cols, h == 3 ? bf_road : 0);
            if (r + 1 < rows && c + 1 < cols && h == 4) link(l, l + cols + 1, 0);
        }
    for (int n : {5, 6}) {
        kingdom[n].controller = 1;
        kingdom[n].nationnr = static_cast<int16_t>(n);
    }
    clearallscales();
}

void BM_FullDistanceTable(benchmark::State &state)
{
    buildbigmap();
    int dest = 1;
    for (auto _ : state) {
        calcdist(5, dest, walker, 20);
        benchmark::DoNotOptimize(move_pathdist[cols * rows]);
        dest = dest % (cols * rows) + 1;
    }
}
BENCHMARK(BM_FullDistanceTable)->Unit(benchmark::kMicrosecond);

void BM_FindPathAcrossTheMap(benchmark::State &state)
{
    buildbigmap();
    int ok = 0, cost = 0;
    for (auto _ : state) {
        // Column 19 is sea in every row and no link skips a column, so any route between these
        // corners crosses water.
        benchmark::DoNotOptimize(findpath(5, 1, cols * rows, walker, &ok, &cost));
    }
}
BENCHMARK(BM_FindPathAcrossTheMap)->Unit(benchmark::kMicrosecond);

void BM_StepCost(benchmark::State &state)
{
    buildbigmap();
    int l = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(osmc(5, l, l + 1, walker));
        // Stops at 1988 so that l + 1 stays on the map.
        l = l % (cols * rows - 1) + 1;
    }
}
BENCHMARK(BM_StepCost);

} // namespace
