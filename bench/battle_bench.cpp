// Whole battles without a view: two armies of commanders each leading a
// squad of spearmen, set up by initbtl and fought by dobatl2 in line until
// one side holds the field; and the battle tick alone on the same set-up,
// as ticks per second.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/battlefield_fix.h"
#include "battle/engine/batrun.h"
#include "world/battle/battlefield.h"
#include "battle/setup/aftermath.h"
#include "battle/setup/batstart.h"
#include "battle/units/commander.h"
#include "battle/units/create.h"
#include "battle/view/encmap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/exit.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"

namespace {

using namespace benchfield;
constexpr int soldier = 301, captain = 302, spear = 20, broadsword = 21;

// A weapon row as the game's data makes it: every weapon deals plain damage
// unless its data says otherwise. A row left at hit effect 0 does nothing
// when it lands, and armies of such never hurt each other.
void meleeweapon(int w, const char *name, int dmg, int att, int def, int len, uint64_t kind)
{
    clearweapon(w);
    setweapname(w, name);
    weapon[w].dmg = static_cast<int16_t>(dmg);
    weapon[w].att = static_cast<int16_t>(att);
    weapon[w].def = static_cast<int16_t>(def);
    weapon[w].len = static_cast<int16_t>(len);
    weapon[w].nratt = 1;
    weapon[w].effect = 2;
    weapon[w].flags |= kind;
    weapon[w].flyspr[0] = weapon[w].explspr[0] = -1;
}

// Spearmen in light armour led by captains with broadswords, as the
// nations recruit them.
void types()
{
    monstats s;
    s.hp = 10;
    s.prot = 6;
    s.enc = 3;
    for (int m : {soldier, captain}) {
        clearmon(m);
        setmonname(m, m == soldier ? "Bench Spearman" : "Bench Captain");
        setmonstats(m, s);
        monster[m].shape = shape_humanoid;
        s.hp = 14;
        s.str = s.att = s.def = s.mor = 11;
    }
    if (lastmonster < captain) lastmonster = captain;
    meleeweapon(spear, "Spear", 5, 0, 1, 3, wf_pierce);
    meleeweapon(broadsword, "Broadsword", 6, 1, 1, 1, wf_slash);
    addmonweapon(soldier, spear);
    addmonweapon(captain, broadsword);
}

// Both armies in the province: troops soldiers each side, one commander
// per 10 of them leading a squad of up to 10.
void armies(int troops, int seed = 99)
{
    clear(seed);
    types();
    for (int n : {ATT, DEF}) squads(captain, soldier, n, troops, 1);
    ready();
}

void WholeBattle(benchmark::State &state)
{
    const int troops = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        armies(troops);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fight());
    }
    // Rounds fought, the after-battle rounds of the winner included.
    state.counters["rounds"] = batround;
}
BENCHMARK(WholeBattle)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same battle over 25 fixed seeds, one seed a repetition: the median
// is the figure to read, as one seed may be a short or a long fight.
constexpr int battleseeds = 25;

void WholeBattleSeeds(benchmark::State &state)
{
    const int troops = static_cast<int>(state.range(0));
    static int next = 0;
    const int seed = 1000 + 7 * (next++ % battleseeds);
    for (auto _ : state) {
        state.PauseTiming();
        armies(troops, seed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fight());
    }
    state.counters["rounds"] = batround;
}
BENCHMARK(WholeBattleSeeds)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(battleseeds)
    ->ReportAggregatesOnly(true);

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
