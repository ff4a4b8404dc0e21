// Whole battles of mixed armies on the game's own data, without a view:
// crossbowmen and archers, knights and stag riders on horse, halberdiers,
// men-at-arms with shields and armour from the data, and mages of both
// sides casting from their nations' spell books. The same 25 fixed seeds
// as the spearmen's battle, one a repetition: read the median.
#include <benchmark/benchmark.h>

#include "bench/battlefield_fix.h"
#include "magic/spells/spellbook.h"
#include "mods/core/builtindata.h"

namespace {

using namespace benchfield;
constexpr int seeds = 25;

// One squad of the army: its troop type, the squad's order before battle
// (1 attack, 2 fire) and the share of the army, in tenths.
struct squadkind {
    int troop, order, tenths;
};

struct armykind {
    int captain;
    squadkind squads[4];
    int mages[2];
};

// The knights of the oath: crossbows, lances on horse, halberds, and
// men-at-arms with kite shields; an astrologer and a magister cast.
constexpr armykind oath = {3516, {{3513, 2, 3}, {3514, 1, 2}, {3512, 1, 3}, {3515, 1, 2}}, {3519, 3518}};
// The wardens of the grove: longbows, stag riders, spears and bark-skinned
// guards; an elder and a druid cast.
constexpr armykind grove = {3528, {{3524, 2, 3}, {3526, 1, 2}, {3523, 1, 3}, {3525, 1, 2}}, {3532, 3531}};

void army(const armykind &k, int nation, int troops)
{
    for (const squadkind &s : k.squads) squads(k.captain, s.troop, nation, troops * s.tenths / 10, s.order);
    for (int m : k.mages) {
        const int c = newcom(m, nation, LAND);
        if (c < 0) fatal("mixed battle bench: no mage");
        com[c].comorder = 5;  // cast spells
    }
}

void setup(int troops, int seed)
{
    static const bool loaded = (debuglevel = 0, nocrashbox = 1, loadbuiltindata(), true);
    (void)loaded;
    clear(seed);
    arenaspellbook(ATT, 5);
    arenaspellbook(DEF, 5);
    army(oath, ATT, troops);
    army(grove, DEF, troops);
    ready();
}

void MixedBattle(benchmark::State &state)
{
    const int troops = static_cast<int>(state.range(0));
    static int next = 0;
    const int seed = 1000 + 7 * (next++ % seeds);
    for (auto _ : state) {
        state.PauseTiming();
        setup(troops, seed);
        state.ResumeTiming();
        benchmark::DoNotOptimize(fight());
    }
    state.counters["rounds"] = batround;
}
BENCHMARK(MixedBattle)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(seeds)
    ->ReportAggregatesOnly(true);

}  // namespace
