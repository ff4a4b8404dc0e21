// How long emptying the world takes: every load, new game and replay pays it.
#include <benchmark/benchmark.h>

#include "runtime/log.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

void BM_ClearWorld(benchmark::State &state)
{
    debuglevel = 0;
    const int16_t flag = int16_t(state.range(0));
    clearworld(1);
    for (auto _ : state) {
        clearworld(flag);
        benchmark::DoNotOptimize(unit[0].lnr);
    }
}
// 1 drops the map and the messages too; 0 keeps them (replays, map checks).
BENCHMARK(BM_ClearWorld)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ClearUnit(benchmark::State &state)
{
    int u = 0;
    for (auto _ : state) {
        clearunit(u);
        u = (u + 7919) % MAXUNITS;
    }
}
BENCHMARK(BM_ClearUnit);

}  // namespace
