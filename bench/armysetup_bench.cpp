// The army set-up's costs: the text of a commander's single-round script
// (each entry walks the gems spent before it) over 20000 commanders with
// five-entry scripts, and the Army Setup screen's rebuild of its commander
// list in a province holding 1000 commanders with five squads of ten.
#include <benchmark/benchmark.h>

#include "bench/armyworld.h"
#include "orders/batorders.h"
#include "screens/armysetup/armysetup.h"

namespace {

using armyworld::army;

void BM_ScriptTexts20000(benchmark::State &st)
{
    army(20000, 0);
    char buf[100];
    for (auto _ : st) {
        int castable = 0;
        for (int c = 0; c < 20000; c++) castable += batscripttext(c, 4, buf, sizeof buf) == 1;
        benchmark::DoNotOptimize(castable);
    }
}
BENCHMARK(BM_ScriptTexts20000)->Unit(benchmark::kMillisecond);

void BM_ArmySetupRebuild1000(benchmark::State &st)
{
    army(1000, 10);
    pks.nation = armyworld::NAT;
    pks.lnr = 1;
    pks.dest = -1;
    pks.selonly = 0;
    for (auto _ : st) {
        pknrebuild();
        benchmark::DoNotOptimize(pks.ncoms);
    }
}
BENCHMARK(BM_ArmySetupRebuild1000)->Unit(benchmark::kMillisecond);

}  // namespace
