// The nations' month on a world of 590000 units in 1500 provinces and 40
// nations: upkeep, starvation, the payment of recruitment and the
// overpopulation that clears 10000 surplus units. Goals: upkeep under
// 100 ms, the overpopulation phase under 1 s.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "host/nations/upkeep.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "bench/ringworld.h"

namespace {

constexpr int LANDS = 1500;
constexpr int NATIONS = 40;
constexpr int UNITS = 590000;

void crowdedworld()
{
    debuglevel = 0;
    // A static initialiser runs once per process, so the data is loaded once although several
    // benchmarks call this function.
    static const bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    clearworld(1);
    gameinfo.era = 1;
    ringplane(LANDS, false);
    namedvales(LANDS, "Crowded Vale");
    for (int k = 0; k < NATIONS; k++) {
        const int n = 5 + k;
        // Every fourth nation, 10 of the 40, gets controller 2.
        kingdom[n].controller = k % 4 ? 1 : 2;
        kingdom[n].nationnr = (int16_t)n;
        kingdom[n].gold = 100000;
        // Nation 5 + k owns 30 provinces in a row: k = 0 has 1 to 30, k = 39 has 1171 to 1200.
        // This loop gives the remaining 300 no owner.
        for (int l = 1 + k * 30; l < 31 + k * 30 && l <= LANDS; l++)
            land[l].owner = land[l].fortowner = (int16_t)n;
    }
    for (int u = 0; u < UNITS; u++) {
        unitrec &x = unit[u];
        x.mnr = (int16_t)(20 + u % 7);
        x.hp = 10;
        // Units go round the 1200 owned provinces, 491 or 492 in each. The owner formula below
        // must match the blocks above: province 31 gives 5 + 30 / 30 = 6, its owner.
        x.lnr = (int16_t)(1 + u % (NATIONS * 30));
        x.homelnr = x.lnr;
        x.owner = (int16_t)(5 + (x.lnr - 1) / 30);
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
    }
    highestunit = UNITS - 1;
}

void BM_NationsUpkeep(benchmark::State &state)
{
    crowdedworld();
    for (auto _ : state) {
        state.PauseTiming();
        // Refilled off the clock, so every pass starts from the same gold.
        for (int k = 0; k < NATIONS; k++) kingdom[5 + k].gold = 1000000;
        state.ResumeTiming();
        host_upkeep();
    }
    clearworld(1);
}
BENCHMARK(BM_NationsUpkeep)->Unit(benchmark::kMillisecond);

void BM_NationsStarvation(benchmark::State &state)
{
    crowdedworld();
    for (auto _ : state) host_starve();
    clearworld(1);
}
BENCHMARK(BM_NationsStarvation)->Unit(benchmark::kMillisecond);

void BM_NationsPayup(benchmark::State &state)
{
    crowdedworld();
    for (auto _ : state) host_payup();
    clearworld(1);
}
BENCHMARK(BM_NationsPayup)->Unit(benchmark::kMillisecond);

void BM_NationsOverpopulation(benchmark::State &state)
{
    crowdedworld();
    seamfix(9);
    for (auto _ : state) {
        state.PauseTiming();
        // Gives every unit its starting hp again, off the clock, so that losses from one pass do
        // not shrink the next.
        for (int u = 0; u < UNITS; u++) unit[u].hp = 10;
        state.ResumeTiming();
        host_overpop();
    }
    seamunfix();
    clearworld(1);
}
// A fixed count stops the library from adding passes to fill its minimum time, which leaves out
// the paused resets.
BENCHMARK(BM_NationsOverpopulation)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
