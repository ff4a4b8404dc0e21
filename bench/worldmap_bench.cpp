// The world map's work outside the window: the movement arrows of many
// commanders, the overlay painted with and without the work threads, and
// the picture of a large map cut into tile textures (made through the
// texture seam, as without a window). The picture: 5400 x 3600 pixels with
// 1500 provinces of 108 x 120 pixels.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/bigworld.h"
#include "map/border/borderimg.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "map/picture/overlay.h"
#include "map/view/arrows.h"
#include "runtime/heap.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace {

using namespace bigmapworld;

void BM_CalcMoveArrows(benchmark::State &state)
{
    bigworld();
    bigcommanders(static_cast<int>(state.range(0)), 1);
    kingdom[6].kint1 = 0x10;
    for (auto _ : state) {
        calcmovearrows(6, 1);
        benchmark::DoNotOptimize(arrows.highest);
    }
    clearworld(1);
}
BENCHMARK(BM_CalcMoveArrows)->Arg(500)->Arg(20000)->Unit(benchmark::kMillisecond);

// Arg 1: the work threads; 0: one thread.
void BM_UpdateMapOverlay(benchmark::State &state)
{
    bigworld();
    const int keep = settings.nothread;
    settings.nothread = state.range(0) ? 0 : 1;
    overlaymode = overlay_dominion;
    int t = 0;
    updatemapoverlay(6, t++, 0);  // the coarse border caches, once
    for (auto _ : state) updatemapoverlay(6, t++, 0);
    overlaymode = overlay_none;
    settings.nothread = keep;
    FlushBigMapCache();
}
BENCHMARK(BM_UpdateMapOverlay)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreateMapTextures(benchmark::State &state)
{
    bigworld();
    maptexheadless = 1;
    for (auto _ : state) {
        bigmap[0].texready = 0;
        CreateMapTextures();
    }
    freebigmaptex();
    maptexheadless = 0;
    FlushBigMapCache();
}
BENCHMARK(BM_CreateMapTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
