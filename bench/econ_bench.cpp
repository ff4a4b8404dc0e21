// Province economy per call: the host step books income, resources and
// supply for every province each month, and the computer players price
// every recruitable type.
#include <benchmark/benchmark.h>

#include "world/units/monpath.h"
#include "runtime/log.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"

namespace {

// A full map of provinces in a ring, each with people, resources and a
// neighbour on either side, half of them owned by one nation.
void setupmap()
{
    debuglevel = 0;
    clearworld(1);
    highestland = MAXLAND - 1;
    for (int l = 1; l < MAXLAND; l++) {
        land[l].population = int16_t(500 + l % 3000);
        land[l].lval2 = int16_t(50 + l % 100);
        land[l].owner = int16_t(l % 2 ? 6 : 7);
        land[l].fortowner = land[l].owner;
        landmap[l].nbr[0] = int16_t(l > 1 ? l - 1 : MAXLAND - 1);
        landmap[l].nbr[1] = int16_t(l < MAXLAND - 1 ? l + 1 : 1);
        clearscalecache(l);
    }
    clearlandcache(-1);
}

void BM_IncomeAllProvinces(benchmark::State &state)
{
    setupmap();
    for (auto _ : state) {
        int sum = 0;
        for (int l = 1; l < MAXLAND; l++) sum += gi(l, land[l].owner);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_IncomeAllProvinces);

void BM_ResourcesAndSupplyAllProvinces(benchmark::State &state)
{
    setupmap();
    for (auto _ : state) {
        int sum = 0;
        for (int l = 1; l < MAXLAND; l++) sum += gr(l, land[l].owner) + getsupply(l, land[l].owner, 1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ResourcesAndSupplyAllProvinces);

// The automatic price walks the whole path list twice for a commander.
void BM_CommanderPrice(benchmark::State &state)
{
    debuglevel = 0;
    clearworld(1);
    resetmonpaths();
    for (int m = 1; m < 2000; m++) addmonpath(m, m % 10, 1 + m % 3);
    const int mnr = 1000;
    monster[mnr].gcost = 10000;
    for (auto _ : state) benchmark::DoNotOptimize(gmcround(mnr, 1, -1));
    resetmonpaths();
}
BENCHMARK(BM_CommanderPrice);

}  // namespace
