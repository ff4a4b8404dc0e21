// The month's battles and the spying phase on a large world (1500
// provinces, 40 nations, 200000 units) where every army stands at home, so
// no battle is fought: the cost of looking for battles in every province
// (goal: under 50 ms) and of every nation's scouting reports.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "host/armies/battles.h"
#include "host/armies/covert.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "bench/ringworld.h"

namespace {

constexpr int LANDS = 1500;
constexpr int NATIONS = 40;
constexpr int UNITS = 200000;

int ownerof(int l) { return 5 + (l - 1) % NATIONS; }

void peacefulworld()
{
    debuglevel = 0;
    static bool loaded = (loadbuiltindata(), true);
    (void)loaded;
    clearworld(1);
    ringplane(LANDS, true);
    namedvales(LANDS, "Bench Vale");
    for (int l = 1; l <= LANDS; l++) land[l].owner = land[l].fortowner = static_cast<int16_t>(ownerof(l));
    for (int k = 0; k < NATIONS; k++) {
        kingdom[5 + k].controller = 1;
        kingdom[5 + k].nationnr = static_cast<int16_t>(5 + k);
    }
    for (int u = 0; u < UNITS; u++) {
        unitrec &x = unit[u];
        x.mnr = static_cast<int16_t>(20 + u % 7);
        x.hp = 10;
        x.lnr = static_cast<int16_t>(1 + u % LANDS);
        x.homelnr = x.lnr;
        x.owner = static_cast<int16_t>(ownerof(x.lnr));
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
    }
    highestunit = UNITS - 1;
}

void BM_ResolveAllBattlesPeaceful(benchmark::State &state)
{
    peacefulworld();
    for (auto _ : state) resolveallbattles();
}
BENCHMARK(BM_ResolveAllBattlesPeaceful)->Unit(benchmark::kMillisecond);

void BM_SpyEveryProvince(benchmark::State &state)
{
    peacefulworld();
    for (auto _ : state) {
        state.PauseTiming();
        remmsg(1, 0);
        state.ResumeTiming();
        host_spy();
    }
}
BENCHMARK(BM_SpyEveryProvince)->Unit(benchmark::kMillisecond);

}  // namespace
