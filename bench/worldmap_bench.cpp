// The world map's work outside the window: the movement arrows of many
// commanders, the overlay painted with and without the work threads, and
// the picture of a large map cut into tile textures (made through the
// texture seam, as without a window). The picture: 5400 x 3600 pixels with
// 1500 provinces of 108 x 120 pixels.
#include <benchmark/benchmark.h>

#include <cstring>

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

constexpr int MW = 5400, MH = 3600, PW = 108, PH = 120, COLS = MW / PW;

void bigworld()
{
    clearworld(1);
    FlushBigMapCache();
    for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
    bigmaprec &b = bigmap[0];
    b.width = b.borderw = MW, b.height = b.borderh = MH;
    b.rgba = static_cast<uint8_t *>(mymalloc(static_cast<long long>(MW) * MH * 4));
    b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(MW) * MH * 2));
    b.imagepath[0] = 'x';
    for (int y = 0; y < MH; y++)
        for (int x = 0; x < MW; x++) {
            const int n = (y / PH) * COLS + x / PW + 1;
            uint8_t *p = b.rgba + (static_cast<size_t>(y) * MW + x) * 4;
            p[0] = static_cast<uint8_t>(n * 7), p[1] = static_cast<uint8_t>(n * 13), p[2] = 90, p[3] = 255;
            b.border[static_cast<size_t>(y) * MW + x] = static_cast<int16_t>(n);
        }
    highestland = 1500;
    plane[0].first = 1, plane[0].last = 1500;
    activeplane = 0, highestplane = 0;
    for (int n = 1; n <= 1500; n++) {
        landmap[n].x = static_cast<int16_t>(((n - 1) % COLS) * PW + PW / 2);
        landmap[n].y = static_cast<int16_t>(((n - 1) / COLS) * PH + PH / 2);
        land[n].domnation = static_cast<int16_t>(n % 3 ? 6 : 9);
        land[n].domstr = 3;
    }
    const uint8_t col[4] = {255, 242, 160, 25};
    std::memcpy(gameinfo.planedomcol[0], col, 4);
    kingdom[6].nationnr = 6;
}

void BM_CalcMoveArrows(benchmark::State &state)
{
    bigworld();
    const int coms = static_cast<int>(state.range(0));
    for (int c = 0; c < coms; c++) {
        unit[c] = unitrec{};
        unit[c].hp = 10, unit[c].owner = 6, unit[c].master = -1, unit[c].squad = -1;
        unit[c].lnr = static_cast<int16_t>(c % 1500 + 1);
        com[c].unr = c;
        for (int &s : com[c].squad) s = -1;
        com[c].hostorder = 1;
        com[c].orderarg[0] = (c * 7) % 1500 + 1;
        com[c].orderarg[1] = 0;
        com[c].movearrow = c % 50;
    }
    highestunit = highestcom = coms - 1;
    unitsmoved();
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
