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

// The second reset of a process, as a new game after the first or a load
// after a game pays it: the first reset lays the big tables out without
// writing them, so this is the first one to find them as the first left
// them. Run alone (--benchmark_filter=SecondClearWorld) to time the second
// reset itself; in a run of every benchmark it is one more later reset.
void BM_SecondClearWorld(benchmark::State &state)
{
    debuglevel = 0;
    clearworld(1);
    for (auto _ : state) {
        clearworld(1);
        benchmark::DoNotOptimize(unit[0].lnr);
    }
}
BENCHMARK(BM_SecondClearWorld)->Iterations(1)->Unit(benchmark::kMillisecond);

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
