// The world's month on the large world (1500 provinces, 200000 units) and on
// a full unit table (600000 units): dominion spread, the dominion scales
// with the dominion's effects, the magic sites' effects, ageing and the
// monthly healing of every unit. Goal: each phase under 1 s at 600000
// units.
#include <benchmark/benchmark.h>

#include "host/world/dominion.h"
#include "host/world/life.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "bench/ringworld.h"

namespace {

constexpr int LANDS = 1500;
constexpr int NATIONS = 40;

// Forty nations holding the ring in turn, each with a capital, a temple in
// every tenth province and its dominion over its own land; n plain units.
void monthworld(int n)
{
    static int built = 0;
    if (built == n && highestunit == n - 1 && unit[n - 1].hp > 0) return;
    built = n;
    debuglevel = 0;
    loadbuiltindata();
    clearworld(1);
    ringplane(LANDS, false);
    namedvales(LANDS, "Bench Vale");
    for (int l = 1; l <= LANDS; l++) {
        landrec &r = land[l];
        const int nat = 5 + l % NATIONS;
        r.owner = r.fortowner = int16_t(nat);
        r.domnation = int16_t(nat);
        r.domstr = int8_t(1 + l % 5);
        r.temple = l % 10 == 0;
        r.population = int16_t(1000 + l);
        r.scale[l % 6] = int8_t(l % 11 - 5);
    }
    for (int k = 0; k < NATIONS; k++) {
        kingdomrec &x = kingdom[5 + k];
        x.controller = 2;
        x.nationnr = int16_t(5 + k);
        x.capital = int16_t(1 + k * 37 % LANDS);
        x.god = -1;
        x.prophet = -1;
    }
    for (int u = 0; u < n; u++) {
        unitrec &x = unit[u];
        clearunit(u);
        x.mnr = int16_t(20 + u % 7);
        x.hp = 5;
        x.lnr = int16_t(1 + u % LANDS);
        x.homelnr = int16_t(1 + (u / 3) % LANDS);
        x.owner = int16_t(5 + u % NATIONS);
        x.age = 20;
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
        for (int32_t &m : x.mount) m = -1;
    }
    highestunit = n - 1;
    turn = 20;
    setgamernd(1);
}

void BM_SpreadDominion(benchmark::State &state)
{
    const int n = int(state.range(0));
    monthworld(n);
    for (auto _ : state) spreaddom();
    state.counters["units"] = n;
}
BENCHMARK(BM_SpreadDominion)->Arg(200000)->Arg(MAXUNITS)->Unit(benchmark::kMillisecond);

void BM_DominionEffects(benchmark::State &state)
{
    const int n = int(state.range(0));
    monthworld(n);
    for (auto _ : state) {
        dominionscales();
        dominionfx();
    }
    state.counters["units"] = n;
}
BENCHMARK(BM_DominionEffects)->Arg(200000)->Arg(MAXUNITS)->Unit(benchmark::kMillisecond);

void BM_MagicSiteEffects(benchmark::State &state)
{
    const int n = int(state.range(0));
    monthworld(n);
    for (auto _ : state) featfx();
    state.counters["units"] = n;
}
BENCHMARK(BM_MagicSiteEffects)->Arg(200000)->Arg(MAXUNITS)->Unit(benchmark::kMillisecond);

void BM_Aging(benchmark::State &state)
{
    const int n = int(state.range(0));
    monthworld(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int u = 0; u < n; u++) unit[u].age = 20;
        state.ResumeTiming();
        host_age();
    }
    state.counters["units"] = n;
}
BENCHMARK(BM_Aging)->Arg(200000)->Arg(MAXUNITS)->Unit(benchmark::kMillisecond);

void BM_Heal(benchmark::State &state)
{
    const int n = int(state.range(0));
    monthworld(n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int u = 0; u < n; u++) unit[u].hp = 5;
        state.ResumeTiming();
        doheal();
    }
    state.counters["units"] = n;
}
BENCHMARK(BM_Heal)->Arg(200000)->Arg(MAXUNITS)->Unit(benchmark::kMillisecond);

}  // namespace
