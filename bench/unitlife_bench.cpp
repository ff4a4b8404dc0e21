// Creating and removing units in a nearly full table, as the host step does
// thousands of times a turn: above 30000 used records every creation looks
// for the lowest reusable one and checks the table for stale links.
#include <benchmark/benchmark.h>

#include "world/battle/battlefield.h"
#include "units/create.h"
#include "units/remove.h"
#include "runtime/log.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int mon_bench = 101;

// A table of `used` living units with every tenth one dead and reusable.
void filltable(int used)
{
    debuglevel = 0;
    clearworld(1);
    batland = -1;
    creatinggame = 0;
    lastmonster = 200;
    clearmon(mon_bench);
    setmonname(mon_bench, "Bench soldier");
    setmonstats(mon_bench, monstats{});
    for (int i = 0; i < used; i++) {
        unitrec &u = unit[i];
        u.mnr = mon_bench;
        u.hp = i % 10 == 9 ? 0 : 10;
        u.lnr = 1;
        u.owner = 0;
    }
    highestunit = used - 1;
}

// One creation and the removal of what it made: the creation takes the
// lowest dead record, the purge frees it for the next round.
void BM_CreateAndPurge(benchmark::State &state)
{
    filltable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const int u = newunit(mon_bench, 1, 2, 0);
        benchmark::DoNotOptimize(u);
        purge(u);
        unit[u].mnr = mon_bench;  // dead again, so the next round finds it
    }
}
BENCHMARK(BM_CreateAndPurge)->Arg(20000)->Arg(100000)->Arg(590000)->Unit(benchmark::kMicrosecond);

// A thousand creations in a row into a table that is nearly full, then
// their removal, as a host phase that raises and disbands an army.
void BM_ThousandUnitsNearlyFull(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        filltable(590000);
        state.ResumeTiming();
        int made[1000];
        for (int &m : made)
            m = newunit(mon_bench, 1, 2, 0);
        for (int m : made)
            purge(m);
        benchmark::DoNotOptimize(highestunit);
    }
}
BENCHMARK(BM_ThousandUnitsNearlyFull)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
