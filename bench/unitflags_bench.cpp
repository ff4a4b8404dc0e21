// Cost of the questions battle code asks per unit per action: the combined
// flag words, a few predicates and the hit location; and of the squad counts
// with their cache on and off.
#include <benchmark/benchmark.h>

#include <cstring>

#include "world/tables/item.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/units/hitloc.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/armies/squad.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"

namespace {

constexpr int benchmon = 320;
constexpr int benchitem = 60;
constexpr int UNITS = 2000;
constexpr int COMS = 100;
constexpr int KEYBASE = 5 * SQUADKEYSPAN;

// A world of plain soldiers; every twentieth is a commander wearing items in
// every slot, the worst case of the words.
void benchworld()
{
    debuglevel = 0;
    clearworld(1);
    clearmon(benchmon);
    setmonname(benchmon, "Soldier");
    setmonstats(benchmon, monstats{});
    monster[benchmon].shape = shape_humanoid;
    clearitem(benchitem);
    setitemname(benchitem, "Charm");
    itemrow(benchitem).flags = uint64_t{1} << 18;
    for (int u = 0; u < UNITS; u++) {
        clearunit(u);
        unitrec &r = unit[u];
        r.mnr = benchmon;
        r.hp = 10;
        r.lnr = 1;
        r.owner = 5;
        r.master = -1;
        r.cnr = -1;
        r.squad = KEYBASE + (u % COMS);
        for (int32_t &m : r.mount)
            m = -1;
    }
    highestunit = UNITS - 1;
    for (int c = 0; c < COMS; c++) {
        int u = c * 20;
        clearcom(c);
        com[c].unr = u;
        unit[u].cnr = c;
        unit[u].squad = -1;
        for (int i = 0; i < COMSQUADS; i++)
            com[c].squad[i] = -1;
        com[c].squad[0] = KEYBASE + c;
        for (int i = 0; i < ITEMSLOTS; i++)
            com[c].itemslot[i] = benchitem;
    }
    highestcom = COMS - 1;
}

void BM_GetUnitFlags(benchmark::State &state)
{
    benchworld();
    int u = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(getunitflags(u));
}
// 1: a plain unit; 0: a commander with 23 worn items.
BENCHMARK(BM_GetUnitFlags)->Arg(1)->Arg(0);

void BM_GetUnitFlags2(benchmark::State &state)
{
    benchworld();
    int u = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(getunitflags2(u));
}
BENCHMARK(BM_GetUnitFlags2)->Arg(1)->Arg(0);

void BM_GetUnitFlags3(benchmark::State &state)
{
    benchworld();
    int u = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(getunitflags3(u));
}
BENCHMARK(BM_GetUnitFlags3)->Arg(1)->Arg(0);

void BM_IsBlessed(benchmark::State &state)
{
    benchworld();
    int u = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(isblessed(u));
        u = (u + 1) % UNITS;
    }
}
BENCHMARK(BM_IsBlessed);

void BM_HitLoc(benchmark::State &state)
{
    benchworld();
    setgamernd(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(hitloc(1, 2, 2, 0));
}
BENCHMARK(BM_HitLoc);

// Squad size: a walk over every unit without the cache, one lookup with it.
void BM_SquadSize(benchmark::State &state)
{
    benchworld();
    bool cached = state.range(0) != 0;
    clearsquadcache();
    int k = 0;
    for (auto _ : state) {
        if (!cached)
            dropsquadcache(KEYBASE + k);
        benchmark::DoNotOptimize(squadsize(KEYBASE + k));
        k = (k + 1) % COMS;
    }
}
BENCHMARK(BM_SquadSize)->Arg(0)->Arg(1);

void BM_SquadMorale(benchmark::State &state)
{
    benchworld();
    squadmoraleon = static_cast<int>(state.range(0));
    clearsquadcache();
    clearsquadmorale();
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(squadmorale(KEYBASE + k));
        k = (k + 1) % COMS;
    }
    squadmoraleon = 0;
}
BENCHMARK(BM_SquadMorale)->Arg(0)->Arg(1);

}  // namespace
