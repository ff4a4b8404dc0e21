// The turn screen's path spread on the large world of bench/turnworld.h:
// what the first selected commander's army could reach, worked out after
// the selection changed, for a commander at home and for nobody.
#include <benchmark/benchmark.h>

#include "bench/turnworld.h"
#include "screens/turn/pathspread.h"
#include "screens/worldmap/provdraw.h"

namespace {

void BM_PathSpreadAfterSelection(benchmark::State &state)
{
    turnworld::make(false);
    const int cnr = static_cast<int>(state.range(0));
    for (auto _ : state) {
        makepathspread(turnworld::PLAYER, turnworld::HOME, cnr);
        benchmark::DoNotOptimize(provinput.reachable.data());
    }
    int reach = 0;
    for (int p = 1; p <= turnworld::PROVS; p++) reach += provinput.reachable[p];
    state.counters["reachable"] = reach;
    turnworld::unmake();
}
BENCHMARK(BM_PathSpreadAfterSelection)->Arg(-1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
