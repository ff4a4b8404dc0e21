// Whole battles without a view: two armies of commanders each leading a
// squad, set up by initbtl and fought by dobatl2 in line; and the battle
// tick alone on the same set-up, as ticks per second.
#include <benchmark/benchmark.h>

#include <cstring>

#include "battle/engine/batrun.h"
#include "battle/engine/battlefield.h"
#include "battle/setup/aftermath.h"
#include "battle/setup/batstart.h"
#include "battle/units/commander.h"
#include "battle/units/create.h"
#include "battle/view/encmap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "startup/exit.h"
#include "startup/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"

namespace {

constexpr int LAND = 5, ATT = 10, DEF = 11;
constexpr int soldier = 301, captain = 302, sword = 20;

void types()
{
    for (int m : {soldier, captain}) {
        clearmon(m);
        setmonname(m, m == soldier ? "Bench soldier" : "Bench captain");
        monstats s;
        s.hp = m == soldier ? 12 : 20;
        setmonstats(m, s);
        monster[m].shape = shape_humanoid;
    }
    std::strcpy(weapon[sword].name, "Sword");
    weapon[sword].dmg = 6;
    weapon[sword].nratt = 1;
    weapon[sword].len = 1;
    addmonweapon(soldier, sword);
    addmonweapon(captain, sword);
}

// Both armies in the province: troops soldiers each side, one commander
// per 10 of them leading a squad of up to 10.
void armies(int troops)
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
    seamfix(99);
    setgamernd(99);
    types();
    for (int n : {ATT, DEF}) kingdom[n].controller = 2;
    std::strcpy(land[LAND].name, "Benchland");
    land[LAND].owner = land[LAND].fortowner = DEF;
    landmap[LAND].terrain = 0;
    landmap[LAND].mapint = 77;
    if (highestland < LAND) highestland = LAND;
    batmapenc[0] = 0;
    for (int n : {ATT, DEF})
        for (int left = troops; left > 0; left -= 10) {
            const int c = newcom(captain, n, LAND);
            const int sq = newsquadnr(n);
            com[c].squad[0] = sq;
            com[c].batorder[0] = 1;
            com[c].comorder = 1;
            newunits(soldier, n, left < 10 ? left : 10, LAND, sq);
        }
    settings.nothread = 1;
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
}

void WholeBattle(benchmark::State &state)
{
    const int troops = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        armies(troops);
        state.ResumeTiming();
        initbtl(LAND, DEF, ATT, 0, 0, 0, -1);
        benchmark::DoNotOptimize(dobatl2(DEF, ATT, 0, 1, 0, -1));
    }
}
BENCHMARK(WholeBattle)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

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
