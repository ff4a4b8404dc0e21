// Dominion scales and commander path levels per call: every income, supply,
// movement and battle rule reads them.
#include <benchmark/benchmark.h>

#include "runtime/log.h"
#include "world/armies/commagic.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/tables/worldrecs.h"

namespace {

// A world of 200 provinces with a dozen world-wide and local enchantments,
// the load a mid-game host step reads the scales under.
void setupworld()
{
    debuglevel = 0;
    clearworld(1);
    highestland = 200;
    for (int l = 1; l <= 200; l++) {
        for (int i = 0; i < 6; i++) land[l].scale[i] = int8_t(l % 11 - 5);
        clearscalecache(l);
    }
    const int enchs[] = {29, 33, 10, 106, 134, 54, 133, 118, 41, 44, 128, 90};
    for (int s = 0; s < 12; s++) {
        ench[s].enchnr = int16_t(enchs[s]);
        ench[s].target = int16_t(s % 2 ? -1 : 1 + s * 7);
        ench[s].known = int16_t(s % 2 ? 1 : 0);  // world ones have might
        ench[s].power = 980;
        ench[s].castnation = 6;
    }
    highestench = 11;
}

void BM_GetScaleCached(benchmark::State &state)
{
    setupworld();
    int l = 1, i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(getscale(l, i));
        l = l % 200 + 1;
        i = (i + 1) % 6;
    }
}
BENCHMARK(BM_GetScaleCached);

void BM_GetScaleStale(benchmark::State &state)
{
    setupworld();
    int l = 1, i = 0;
    for (auto _ : state) {
        clearscalecache(l);
        benchmark::DoNotOptimize(getscale(l, i));
        l = l % 200 + 1;
        i = (i + 1) % 6;
    }
}
BENCHMARK(BM_GetScaleStale);

void BM_PathLevel(benchmark::State &state)
{
    setupworld();
    const int mnr = 340;
    monster[mnr] = monrec{};
    monster[mnr].mor = 10;
    unit[0].mnr = mnr;
    unit[0].hp = 10;
    unit[0].lnr = 5;
    unit[0].homelnr = 5;
    unit[0].owner = 6;
    unit[0].cnr = 0;
    highestunit = 0;
    com[0].unr = 0;
    for (int p = 0; p < 10; p++) com[0].path[p] = uint8_t(p % 4);
    highestcom = 0;
    const int code = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(gm(0, code));
}
// One path, and the sum over every path.
BENCHMARK(BM_PathLevel)->Arg(4)->Arg(55);

}  // namespace
