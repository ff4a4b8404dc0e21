// The unit passes that run several times a month and at every load, on the
// large world (1500 provinces, 200000 units) and on a full unit table
// (600000 units): every unit into the shape its surroundings call for, every
// mount group's member list rebuilt, and the repair of every group's links.
// Goal: each under 100 ms at 600000 units.
#include <benchmark/benchmark.h>

#include "host/mounts/repair.h"
#include "units/seasonshape.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/mounts.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "bench/ringworld.h"

namespace {

constexpr int LANDS = 1500;
constexpr int NATIONS = 40;
// Free rows of the monster table for the benchmark's own kinds: a walker
// with a spring, a forest and a home form, those forms, a rider and its
// horse.
constexpr int WALKER = 19000, SPRINGFORM = 19001, FORESTFORM = 19002, HOMEFORM = 19003, RIDER = 19004,
              HORSE = 19005;

// The world of n units, one in ten a rider on its horse, one in five of a
// kind that changes shape. Built anew when the unit count changes or another
// benchmark cleared the world.
void unitworld(int n)
{
    static int built = 0;
    if (built == n && highestunit == n - 1 && unit[n - 1].hp == 10) return;
    built = n;
    debuglevel = 0;
    loadbuiltindata();
    clearworld(1);
    ringplane(LANDS, false);
    namedvales(LANDS, "Bench Vale");
    for (int l = 1; l <= LANDS; l++) {
        landmap[l].terrain = l % 3 == 0 ? tmask(tb_forest) : l % 7 == 0 ? tmask(tb_sea) : 0;
        land[l].owner = land[l].fortowner = static_cast<int16_t>(5 + l % NATIONS);
    }
    for (int k = 0; k < NATIONS; k++) {
        kingdom[5 + k].controller = 2;
        kingdom[5 + k].nationnr = static_cast<int16_t>(5 + k);
    }
    for (int m : {WALKER, SPRINGFORM, FORESTFORM, HOMEFORM, RIDER, HORSE}) {
        clearmon(m);
        setmonname(m, "Bench kind");
        monster[m].hp = 10;
    }
    setmonattr(WALKER, static_cast<ukey>(590), SPRINGFORM);
    setmonattr(SPRINGFORM, static_cast<ukey>(322), FORESTFORM);
    setmonattr(FORESTFORM, static_cast<ukey>(585), HOMEFORM);
    setmonattr(RIDER, ukey::mountmnr, HORSE);
    for (int u = 0; u < n; u++) {
        unitrec &x = unit[u];
        clearunit(u);
        x.mnr = static_cast<int16_t>(u % 5 == 0 ? WALKER : 20 + u % 7);
        x.hp = 10;
        x.lnr = static_cast<int16_t>(1 + u % LANDS);
        x.homelnr = static_cast<int16_t>(1 + (u / 3) % LANDS);
        x.owner = static_cast<int16_t>(5 + u % NATIONS);
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
        for (int32_t &m : x.mount) m = -1;
    }
    for (int u = 1; u + 1 < n; u += 10) {
        unitrec &r = unit[u], &h = unit[u + 1];
        r.mnr = RIDER;
        h.mnr = HORSE;
        h.lnr = r.lnr;
        h.owner = r.owner;
        r.master = -2;
        h.master = u;
        r.flags2 |= ufbit(uf2_rider);
        h.flags2 |= ufbit(uf2_mount);
    }
    highestunit = n - 1;
    turn = 1;  // spring
    relinkallmounts();
}

// Shapes settle after the first pass; each pass after it still looks at
// every unit, and walkers are turned back so that some change every time.
void BM_UpdateShapes(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    unitworld(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int u = 0; u < n; u += 5)
            if (unit[u].mnr != RIDER && unit[u].mnr != HORSE) unit[u].mnr = WALKER;
        state.ResumeTiming();
        updateshapes();
    }
    state.counters["units"] = n;
}
BENCHMARK(BM_UpdateShapes)->Arg(200000)->Arg(MAXUNITS)->Unit(benchmark::kMillisecond);

void BM_RelinkAllMounts(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    unitworld(n);
    for (auto _ : state) relinkallmounts();
    state.counters["units"] = n;
}
BENCHMARK(BM_RelinkAllMounts)->Arg(200000)->Arg(MAXUNITS)->Unit(benchmark::kMillisecond);

void BM_CleanupMounts(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    unitworld(n);
    for (auto _ : state) cleanupmounts();
    state.counters["units"] = n;
}
BENCHMARK(BM_CleanupMounts)->Arg(200000)->Arg(MAXUNITS)->Unit(benchmark::kMillisecond);

}  // namespace
