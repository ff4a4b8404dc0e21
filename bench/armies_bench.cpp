// The month's battles and the spying phase on a large world (1500
// provinces, 40 nations, 200000 units). Where every army stands at home no
// battle is fought: the cost of looking for battles in every province
// (goal: under 50 ms) and of every nation's scouting reports. With 100
// armies of 50 invading their neighbours' provinces, each held by 50: the
// time per battle, the parking of the world included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "host/armies/battles.h"
#include "host/armies/covert.h"
#include "host/hostbattle.h"
#include "units/commander.h"
#include "units/create.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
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

// With n battles, the n provinces fought over stand empty of the crowd.
bool battleground(int l, int battles)
{
    if (battles <= 0) return false;
    const int step = LANDS / battles;
    return l % step == 1 && l / step < battles;
}

constexpr uint64_t FB_PRETENDER = uint64_t{1} << 10;
constexpr int CAPTAIN = 3516, SOLDIER = 3512;

// Each nation's god waits at home, in its capital, as the world check wants.
void gods()
{
    for (int k = 0; k < NATIONS; k++) {
        const int n = 5 + k;
        int home = 1 + k;
        while (battleground(home, 100)) home += NATIONS;
        const int c = newcom(CAPTAIN, n, home);
        const int u = com[c].unr;
        unit[u].flags2 |= FB_PRETENDER;
        kingdom[n].god = static_cast<int16_t>(c);
        kingdom[n].capital = static_cast<int16_t>(home);
    }
}

// A commander of the nation leading 49 soldiers in one squad: 50 units.
void army(int nation, int lnr)
{
    const int c = newcom(CAPTAIN, nation, lnr);
    const int sq = newsquadnr(nation);
    com[c].squad[0] = sq;
    com[c].batorder[0] = 1;
    com[c].comorder = 1;
    newunits(SOLDIER, nation, 49, lnr, sq);
}

void peacefulworld(int battles = 0)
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
    for (int u = 0, l = 0; u < UNITS; u++) {
        unitrec &x = unit[u];
        x.mnr = static_cast<int16_t>(20 + u % 7);
        x.hp = 10;
        do l = 1 + l % LANDS;
        while (battleground(l, battles));
        x.lnr = static_cast<int16_t>(l);
        x.homelnr = x.lnr;
        x.owner = static_cast<int16_t>(ownerof(x.lnr));
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
    }
    highestunit = UNITS - 1;
    if (battles == 0) return;
    creatinggame = 1;  // append the armies rather than look for free rows
    gods();
    for (int l = 1; l <= LANDS; l++) {
        if (!battleground(l, battles)) continue;
        army(ownerof(l), l);
        army(ownerof(l + 1), l);
    }
    creatinggame = 0;
}

// The world parks beside other processes' files in a folder of its own.
void benchtemp()
{
    static char dir[] = "/tmp/vrn_armies_bench_XXXXXX";
    static const bool made = mkdtemp(dir) != nullptr;
    if (!made) std::snprintf(dir, sizeof dir, "%s", "/tmp");
    std::snprintf(temppath, sizeof temppath, "%s", dir);
}

void BM_ResolveAllBattlesPeaceful(benchmark::State &state)
{
    peacefulworld();
    for (auto _ : state) resolveallbattles();
}
BENCHMARK(BM_ResolveAllBattlesPeaceful)->Unit(benchmark::kMillisecond);

// Argument: the number of invaded provinces (the goal is read at 100; the
// whole test run fights 4, as a check that the road still runs).
void BM_ResolveAllBattlesInvaded(benchmark::State &state)
{
    const int battles = static_cast<int>(state.range(0));
    benchtemp();
    int64_t fought = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seamfix(4242);
        setgamernd(4242);
        peacefulworld(battles);
        settings.nothread = 1;
        gameinfo.gmode = gameinfo.gmode2 = 0;
        for (int32_t &p : provbattles) p = 0;
        state.ResumeTiming();
        resolveallbattles();
        state.PauseTiming();
        for (int32_t p : provbattles) fought += p;
        state.ResumeTiming();
    }
    seamunfix();
    // Seconds per battle over every battle of every round.
    state.counters["battle"] =
        benchmark::Counter(static_cast<double>(fought), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["battles"] = benchmark::Counter(static_cast<double>(fought), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResolveAllBattlesInvaded)->Arg(4)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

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
