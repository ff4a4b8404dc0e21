// Whole battles without a view: two armies of commanders each leading a
// squad of spearmen, set up by initbtl and fought by dobatl2 in line until
// one side holds the field; and the battle tick alone on the same set-up,
// as ticks per second.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/battlefield_fix.h"
#include "bench/runs.h"
#include "battle/engine/batrun.h"
#include "world/battle/battlefield.h"
#include "battle/setup/aftermath.h"
#include "battle/setup/batstart.h"
#include "units/commander.h"
#include "units/create.h"
#include "battle/view/encmap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"

namespace {

using namespace benchfield;

void armies(int troops, int seed = 99) { spearmen(troops, seed); }

void WholeBattle(benchmark::State &state)
{
    const int troops = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        armies(troops);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fight());
    }
    // Rounds fought, the after-battle rounds of the winner included.
    state.counters["rounds"] = batround;
}
BENCHMARK(WholeBattle)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same battle over 25 fixed seeds, one seed a repetition: the median
// is the figure to read, as one seed may be a short or a long fight.
constexpr int battleseeds = 25;

void WholeBattleSeeds(benchmark::State &state)
{
    const int troops = static_cast<int>(state.range(0));
    static int next = 0;
    const int seed = 1000 + 7 * (next++ % battleseeds);
    for (auto _ : state) {
        state.PauseTiming();
        armies(troops, seed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fight());
    }
    state.counters["rounds"] = batround;
}
BENCHMARK(WholeBattleSeeds)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(runs(battleseeds))
    ->ReportAggregatesOnly(true);

// The same battle, 100 a side, on a large world: 200000 other units stand
// in other provinces above the armies in the unit table. Goal: little more
// than the battle alone.
void WholeBattleLargeWorld(benchmark::State &state)
{
    static int next = 0;
    const int seed = 1000 + 7 * (next++ % battleseeds);
    for (auto _ : state) {
        state.PauseTiming();
        armies(100, seed);
        crowd(200000);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fight());
    }
    state.counters["rounds"] = batround;
}
BENCHMARK(WholeBattleLargeWorld)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(runs(5))->ReportAggregatesOnly(true);

// The first ten rounds of the same battle: the armies close in.
void BattleTicks(benchmark::State &state)
{
    const int troops = static_cast<int>(state.range(0));
    auto start = [troops] {
        armies(troops);
        initbtl(LAND, DEF, ATT, 0, 0, 0, -1);
        setupbtl(LAND, DEF, ATT);
        batticks = 0;
    };
    start();
    int64_t calls = 0;
    for (auto _ : state) {
        if (batticks >= 75000) {
            state.PauseTiming();
            start();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(TickBattle(10));
        calls++;
    }
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(calls * 10), benchmark::Counter::kIsRate);
    cleanupbattle();
}
BENCHMARK(BattleTicks)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
