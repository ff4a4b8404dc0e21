// Costs of the runtime helpers every subsystem calls in its loops.
#include <benchmark/benchmark.h>

#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"

namespace {

// One guarded block taken and given back: the guard checks and the
// quarantine ring on release.
void BM_GuardedBlock(benchmark::State &state)
{
    const long long n = state.range(0);
    for (auto _ : state) {
        void *p = mymalloc(n);
        benchmark::DoNotOptimize(p);
        myfree(p);
    }
}
BENCHMARK(BM_GuardedBlock)->Arg(16)->Arg(4096)->Arg(1 << 20);

// A trace below the debug level must cost only its level test.
void BM_TraceBelowLevel(benchmark::State &state)
{
    int saved = debuglevel;
    debuglevel = 1;
    for (auto _ : state) dbg3("unit %d moves to %d\n", 12, 34);
    debuglevel = saved;
}
BENCHMARK(BM_TraceBelowLevel);

// Timers while profiling is off: the frame loop leaves them in place.
void BM_TimerOff(benchmark::State &state)
{
    profiling = 0;
    for (auto _ : state) {
        timer_start();
        timer_stop("frame");
    }
}
BENCHMARK(BM_TimerOff);

void BM_Ticks(benchmark::State &state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ticks());
}
BENCHMARK(BM_Ticks);

}  // namespace
