// Cost of one call of the combat values the battle asks every round for every
// unit: defence, attack and maximum hit points of an armed, armoured soldier
// standing in a province.
#include <benchmark/benchmark.h>

#include "runtime/log.h"
#include "world/tables/armor.h"
#include "world/units/combatval.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/tables/weapon.h"

namespace {

// Row numbers in three separate tables: monster, weapon, and armor for the last two.
constexpr int benchmon = 300, benchspear = 700, benchmail = 400, benchshield = 401;

// Returns the number of the unit to measure. The world is cleared on the first call only, but the
// rows and the unit are written afresh each time, so every benchmark starts from the same soldier.
int setupsoldier()
{
    debuglevel = 0;
    static bool done = false;
    if (!done) {
        clearworld(1);
        done = true;
    }
    // Clearing comes before the fields are set and the gear is added, so a repeated call does not
    // give the soldier a second spear or shield.
    clearmon(benchmon);
    setmonname(benchmon, "Bench soldier");
    setmonstats(benchmon, monstats{});
    monster[benchmon].shape = shape_humanoid;
    clearweapon(benchspear);
    weapon[benchspear].att = 1;
    weapon[benchspear].def = 1;
    weapon[benchspear].len = 3;
    cleararmor(benchmail);
    armor[benchmail].enc = 2;
    cleararmor(benchshield);
    armor[benchshield].type = armtype_shield;
    armor[benchshield].def = 3;
    addmonweapon(benchmon, benchspear);
    addmonarmor(benchmon, benchmail);
    addmonarmor(benchmon, benchshield);
    clearunit(1);
    unitrec &u = unit[1];
    u.mnr = benchmon;
    u.hp = 10;
    u.lnr = 10;
    u.owner = 5;
    // These links hold -1 because 0 is a valid index, as in unit[0].
    u.master = -1;
    u.squad = -1;
    u.cnr = -1;
    u.mount[0] = -1;
    // The high marks must take in what is used here: unit 1, and province 10 where it stands.
    highestunit = 1;
    highestland = 20;
    return 1;
}

void BM_GetDef(benchmark::State &state)
{
    int u = setupsoldier();
    for (auto _ : state)
        benchmark::DoNotOptimize(getdef(u, 2));
}
BENCHMARK(BM_GetDef);

void BM_GetAtt(benchmark::State &state)
{
    int u = setupsoldier();
    for (auto _ : state)
        benchmark::DoNotOptimize(getatt(u));
}
BENCHMARK(BM_GetAtt);

void BM_GetMaxHp(benchmark::State &state)
{
    int u = setupsoldier();
    for (auto _ : state)
        benchmark::DoNotOptimize(getmaxhp(u));
}
BENCHMARK(BM_GetMaxHp);

}  // namespace
