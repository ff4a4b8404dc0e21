// The Nation Overview of a nation holding 500 of 1500 provinces, each with
// two known sites and site searches, 600 commanders and 20000 troops among
// them, built in the recording mode with the commander list and the
// details line on, and answering a key (the details switched off and the
// screen built again). Goal: under 10 ms a screen on one core.
#include <benchmark/benchmark.h>

#include "bench/heldworld.h"
#include "gui/record/record.h"
#include "runtime/seam.h"
#include "screens/overview/overview.h"
#include "tests/gui/recstart.h"

namespace {

void overview() { viewnations(heldworld::nat); }
// The first showing, apart so that a count of instructions on overview()
// takes the timed runs alone.
void firstshowing() { viewnations(heldworld::nat); }

void BM_NationOverviewOf500Provinces(benchmark::State &state)
{
    heldworld::makeworld();
    const nationviewrec kept = nationview;
    nationview = nationviewrec{1, 1};
    recordstart();
    // The sprite files are read at the first showing, not at every one.
    recordscreen(firstshowing, "key esc\n");
    for (auto _ : state) {
        nationview.details = 1;
        benchmark::DoNotOptimize(recordscreen(overview, "-\nkey x\n-\nkey esc\n").size());
    }
    stoprecording();
    seamunfix();
    nationview = kept;
}
BENCHMARK(BM_NationOverviewOf500Provinces)->Unit(benchmark::kMillisecond);

// One frame of the same screen: built once and left.
void BM_NationOverviewOf500ProvincesOneFrame(benchmark::State &state)
{
    heldworld::makeworld();
    const nationviewrec kept = nationview;
    nationview = nationviewrec{1, 1};
    recordstart();
    for (auto _ : state) benchmark::DoNotOptimize(recordscreen(overview, "-\nkey esc\n").size());
    stoprecording();
    seamunfix();
    nationview = kept;
}
BENCHMARK(BM_NationOverviewOf500ProvincesOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
