// Stocking a new world of 1500 provinces with its independent garrisons,
// and the unit table check at the size that leaves: the squad scans of the
// population calls walk the unit table, which grows as the world fills.
#include <benchmark/benchmark.h>

#include "units/create.h"
#include "bench/ringworld.h"
#include "mods/core/builtindata.h"
#include "newgame/garrisons/garrisons.h"
#include "newgame/population/population.h"
#include "newgame/population/unitcheck.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int worldsize = 1500;
constexpr int strength = 3;

// The terrains of a mixed world, each province one of them in turn, with a
// throne in every fiftieth.
constexpr int terrainkinds[][3] = {
    {-1, -1, -1},          {tb_farm, -1, -1},  {tb_forest, -1, -1}, {tb_highlands, -1, -1},
    {tb_swamp, -1, -1},    {tb_waste, -1, -1}, {tb_cave, -1, -1},   {tb_sea, -1, -1},
    {tb_sea, tb_deepsea, -1}, {tb_farm, tb_forest, -1}, {-1, -1, -1}, {tb_forest, -1, -1},
};

void mixedworld(int era)
{
    clearworld(1);
    gameinfo.era = static_cast<int16_t>(era);
    ringplane(worldsize, true);
    constexpr int kinds = sizeof terrainkinds / sizeof terrainkinds[0];
    for (int l = 1; l <= worldsize; l++) {
        uint64_t t = 0;
        for (int b : terrainkinds[l % kinds])
            if (b >= 0) t |= tmask(b);
        landmap[l].terrain = t;
        land[l].population = 1500;
        if (l % 50 == 0) land[l].lbyte1 = static_cast<uint8_t>(1 + l / 50 % 3);
    }
}

// As the new-game pipeline does: while the world is made, new units are
// appended instead of searched for a free slot.
void stock()
{
    creatinggame = 1;
    for (int l = 1; l <= worldsize; l++) popl(l, strength);
    creatinggame = 0;
}

void ready()
{
    static const bool loaded = (debuglevel = 0, nocrashbox = 1, loadbuiltindata(), true);
    (void)loaded;
}

// One whole world stocked per iteration; the world is made anew outside the
// timing.
void BM_PoplStockWorld(benchmark::State &state)
{
    ready();
    const int era = static_cast<int>(state.range(0));
    int units = 0, coms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        mixedworld(era);
        setgamernd(1234);
        curcom = -1;
        state.ResumeTiming();
        stock();
        units = highestunit + 1;
        coms = highestcom + 1;
    }
    state.counters["units"] = units;
    state.counters["commanders"] = coms;
    state.counters["provinces/s"] = benchmark::Counter(static_cast<double>(worldsize) * state.iterations(),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PoplStockWorld)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The full check over the unit table a stocked world leaves.
void BM_CheckunitsStockedWorld(benchmark::State &state)
{
    ready();
    mixedworld(2);
    setgamernd(1234);
    curcom = -1;
    stock();
    for (auto _ : state) checkunits(1);
    state.counters["units"] = highestunit + 1;
}
BENCHMARK(BM_CheckunitsStockedWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
