// Scans the host step and the recruitment screen repeat many times a turn:
// counting an army over the whole unit table, building a province's
// recruitment list and drawing a personal name.
#include <benchmark/benchmark.h>

#include "runtime/log.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/recruit.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/units/unitcount.h"

namespace {

// Each benchmark first has setupworld() clear the world and fill the global tables with 40 plain
// monster types and the number of units it asks for, then times one call against them. What a
// benchmark needs beyond that, such as buildings or a recruitment list, it sets after that call.
constexpr int benchnat = 8;
constexpr int benchland = 5;

void setupworld(int units)
{
    debuglevel = 0;
    clearworld(1);
    highestland = 20;
    for (int m = 2400; m < 2440; m++) {
        clearmon(m);
        setmonname(m, "Bench Soldier");
        setmonstats(m, monstats{});
        // Costs run from 10 to 26; type 2400 gets 10 + 3 = 13.
        monster[m].gcost = 10 + m % 17;
    }
    for (int u = 0; u < units; u++) {
        // Types, provinces and owners cycle at different lengths, so province 5 and nation 8 meet
        // at units 24, 84, 144 and so on, one in 60.
        unit[u].mnr = int16_t(2400 + u % 40);
        unit[u].hp = 10;
        unit[u].lnr = int16_t(1 + u % 20);
        unit[u].owner = int16_t(benchnat + u % 3);
        unit[u].master = -1;
    }
    // With no units this is -1, an empty table.
    highestunit = units - 1;
}

void BM_CountUnitsIn(benchmark::State &state)
{
    setupworld(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(countunitsin(benchland, benchnat));
    // Counts the units in the table, not those matched, so the rate reads as table entries per
    // second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CountUnitsIn)->Arg(10000)->Arg(100000);

void BM_CreateSlist(benchmark::State &state)
{
    setupworld(1000);
    land[benchland].fortowner = benchnat;
    land[benchland].fortnr = 1;
    land[benchland].temple = 1;
    land[benchland].lab = 1;
    // Slot 20 holds -2 instead of type 2420, leaving 39 types, and -1 follows in slot 40.
    for (int i = 0; i < 40; i++) natreclist[benchnat][i] = i == 20 ? -2 : 2400 + i;
    natreclist[benchnat][40] = -1;
    for (auto _ : state) {
        createslist0(benchland, sl_units);
        benchmark::DoNotOptimize(highestslist);
    }
    clearreclists();
}
BENCHMARK(BM_CreateSlist);

void BM_RandomName(benchmark::State &state)
{
    setupworld(0);
    char out[FIXEDNAMELEN];
    for (auto _ : state) {
        randomname(2400, out, 1);
        benchmark::DoNotOptimize(out[0]);
    }
}
BENCHMARK(BM_RandomName);

}  // namespace
