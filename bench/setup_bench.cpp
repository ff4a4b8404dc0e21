// World set-up on a large map: 1500 provinces in a grid of 50 x 30 with
// six neighbours each (rows shifted like hexes), a sea on the west, mixed
// terrain, recommended starts here and there, and the game's own site table.
// placethrones with its steps (victory points, thrones, stocking every
// province with its garrison) and findallstartpos for 10 and 30 nations (2500 scored
// arrangements, fine tuning, clustering of teams of two) with the time of
// each step as counters.
#include <benchmark/benchmark.h>

#include <cstring>

#include "units/create.h"
#include "map/graph/graph.h"
#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "map/reader/mapfile.h"
#include "map/setup/startpos.h"
#include "map/setup/vpplace.h"
#include "mods/core/builtindata.h"
#include "newgame/setup/thrones.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/nations/kingdom.h"
#include "world/provinces/contsize.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int W = 50, H = 30;

void setupworld()
{
    debuglevel = 0;
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    clearworld(1);
    clearlands(1);
    clearplanes();
    setgamernd(1500);
    std::memset(&bigmap[0], 0, sizeof bigmap[0]);
    bigmap[0].width = W * 40;
    bigmap[0].height = H * 40;
    highestland = W * H;
    plane[0].first = 1;
    plane[0].last = highestland;
    for (int &s : specstart) s = 0;
    mapindependents = -1;
    mapfeatures = -1;
    static const int kinds[] = {tb_forest, tb_highlands, tb_swamp, tb_waste, tb_farm, tb_mountains};
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const int l = 1 + y * W + x;
            landmap[l].x = int16_t(20 + x * 40 + (y % 2) * 20);
            landmap[l].y = int16_t(20 + y * 40);
            landmap[l].teamstart = -1;
            uint64_t t = 0;
            if (x < 8) {
                t = tmask(tb_sea) | (x < 4 ? tmask(tb_deepsea) : 0);
            } else {
                const int r = rndn(10);
                if (r < 6) t = tmask(kinds[r]);
                if (rndn(40) == 0) t |= tmask(tb_goodstart);
                if (rndn(60) == 0) t |= tmask(tb_throne);
                if (rndn(30) == 0) t |= tmask(tb_firesite + rndn(7));
            }
            landmap[l].terrain = landmap[l].mapterrain = t;
            std::snprintf(land[l].name, sizeof land[l].name, "Vale %d", l);
        }
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const int l = 1 + y * W + x;
            if (x + 1 < W) addnborpair(l, l + 1);
            if (y + 1 < H) {
                addnborpair(l, l + W);
                const int dx = y % 2 ? 1 : -1;
                if (x + dx >= 0 && x + dx < W) addnborpair(l, l + W + dx);
            }
        }
    gameinfo.era = 2;
    gameinfo.victory = 6;
    gameinfo.victoryval = 12;
    gameinfo.thrones[0] = 10;
    gameinfo.thrones[1] = 6;
    gameinfo.thrones[2] = 3;
    gameinfo.indepstr = 5;
    gameinfo.sitefreq = 40;
    gameinfo.gameflags = 0;
}

// The whole of placethrones as game creation runs it (units appended while
// the game is created), with its steps as counters.
void BM_PlaceThrones(benchmark::State &state)
{
    double vp = 0, thrones = 0, stocking = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setupworld();
        creatinggame = 1;
        state.ResumeTiming();
        placethrones();
        creatinggame = 0;
        vp += placethronestimes.victorypoints;
        thrones += placethronestimes.thrones;
        stocking += placethronestimes.stocking;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["victorypoints_ms"] = vp / n;
    state.counters["thrones_ms"] = thrones / n;
    state.counters["stocking_ms"] = stocking / n;
}
BENCHMARK(BM_PlaceThrones)->Unit(benchmark::kMillisecond)->Iterations(1);

// Nations 10, 12, ... in teams of two; clustered.
void BM_FindAllStartPos(benchmark::State &state)
{
    const int nations = static_cast<int>(state.range(0));
    setupworld();
    seamfix(1500);
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdom[n].controller = 0;
        kingdom[n].nationnr = int16_t(n);
    }
    for (int i = 0; i < nations; i++) {
        const int n = 10 + 2 * i;
        kingdom[n].controller = 2;
        if (i % 2) kingdom[n].nationnr = int16_t(n - 2);
    }
    gameinfo.gameflags = gf_clustered;
    double arr = 0, tune = 0, clus = 0;
    for (auto _ : state) {
        findallstartpos();
        arr += startpostimes.arrangements;
        tune += startpostimes.tuning;
        clus += startpostimes.clustering;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["arrangements_ms"] = arr / n;
    state.counters["tuning_ms"] = tune / n;
    state.counters["clustering_ms"] = clus / n;
    seamunfix();
}
BENCHMARK(BM_FindAllStartPos)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
