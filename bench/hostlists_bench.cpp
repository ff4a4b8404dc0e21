// The host's list stacks and whole-world check on a large seeded world:
// 1500 provinces on one plane, 40 playing nations with their gods, 200000
// units (a commander for every fiftieth). Goals: the full check under 50 ms,
// a shuffled list of every unit under 10 ms.
#include <benchmark/benchmark.h>

#include <cstring>

#include "host/check/bugtrap.h"
#include "world/units/unitlists.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/guards.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "bench/ringworld.h"

namespace {

constexpr int PROVS = 1500;
constexpr int NATIONS = 40;
constexpr int UNITS = 200000;

// Fills the global tables once per process. The benchmark library may call a benchmark function
// several times while it settles the iteration count, so the static flag makes later calls return
// at once and all three benchmarks share one world.
void largeworld()
{
    static bool built = false;
    if (built)
        return;
    built = true;
    debuglevel = 0;
    loadbuiltindata();
    clearworld(1);
    setgamernd(1500);
    ringplane(PROVS, true);
    for (int l = 1; l <= PROVS; l++) {
        land[l].population = static_cast<int16_t>(100 + rndn(3000));
        // One draw serves both fields, so a province's owner and fort owner agree.
        land[l].owner = land[l].fortowner = static_cast<int16_t>(5 + rndn(NATIONS));
    }
    const int types = monendrow() - 1;
    for (int u = 0; u < UNITS; u++) {
        unitrec &r = unit[u];
        clearunit(u);
        // The inner test keeps the argument of rndn at 1 or more when the monster table is nearly
        // empty.
        r.mnr = static_cast<int16_t>(1 + rndn(types > 1 ? types : 1));
        r.hp = 10;
        r.lnr = static_cast<int16_t>(1 + rndn(PROVS));
        r.owner = static_cast<int16_t>(5 + rndn(NATIONS));
    }
    highestunit = UNITS - 1;
    int c = 0;
    // Links unit and commander both ways: unit 150 gets commander 3, and the last, unit 199950,
    // gets 3999.
    for (int u = 0; u < UNITS; u += 50, c++) {
        clearcom(c);
        com[c].unr = u;
        unit[u].cnr = c;
    }
    highestcom = c - 1;
    for (int n = 5; n < 5 + NATIONS; n++) {
        kingdomrec &k = kingdom[n];
        k.controller = n % 3 ? 1 : 2;
        // The integer quotient is 37, so nation 5 has province 1 and nation 44 province 1444,
        // inside the 1500.
        k.capital = static_cast<int16_t>(1 + (n - 5) * (PROVS / NATIONS));
        // Nation 44 gives unit 1950. Multiples of 50 got their commander in the loop above, which
        // must therefore run first for cnr to be set.
        const int godu = (n - 5) * 50;  // a commander's unit
        unit[godu].owner = static_cast<int16_t>(n);
        unit[godu].flags2 |= uint64_t{1} << 10;
        k.god = static_cast<int16_t>(unit[godu].cnr);
    }
    setguardwords();
    bugtraparmed = 1;
}

void BM_CheckAtDepth100(benchmark::State &state)
{
    largeworld();
    for (auto _ : state)
        benchmark::DoNotOptimize(bugtrap(100, "check"));
}
BENCHMARK(BM_CheckAtDepth100)->Unit(benchmark::kMillisecond);

void BM_ShuffleEveryUnit(benchmark::State &state)
{
    largeworld();
    // Declared outside the loop so that the last list's count is still there for the counter.
    int n = 0;
    for (auto _ : state) {
        n = makeunitlist(-1, -1, 0, 0);
        benchmark::DoNotOptimize(n);
    }
    state.counters["units"] = n;
}
BENCHMARK(BM_ShuffleEveryUnit)->Unit(benchmark::kMillisecond);

void BM_ProvinceList(benchmark::State &state)
{
    largeworld();
    for (auto _ : state)
        benchmark::DoNotOptimize(makelandlist(-1, 0, -1));
}
BENCHMARK(BM_ProvinceList)->Unit(benchmark::kMicrosecond);

}  // namespace
