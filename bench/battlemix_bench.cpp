// Whole battles of mixed armies on the game's own data, without a view:
// crossbowmen and archers, knights and stag riders on horse, halberdiers,
// men-at-arms with shields and armour from the data, and mages of both
// sides casting from their nations' spell books. The same 25 fixed seeds
// as the spearmen's battle, one a repetition: read the median.
#include <benchmark/benchmark.h>

#include "bench/battlefield_fix.h"
#include "bench/runs.h"

namespace {

using namespace benchfield;
constexpr int seeds = 25;

void MixedBattle(benchmark::State &state)
{
    const int troops = static_cast<int>(state.range(0));
    static int next = 0;
    const int seed = 1000 + 7 * (next++ % seeds);
    for (auto _ : state) {
        state.PauseTiming();
        mixed(troops, seed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fight());
    }
    state.counters["rounds"] = batround;
}
BENCHMARK(MixedBattle)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(runs(seeds))
    ->ReportAggregatesOnly(true);

}  // namespace
