// The deeper information screens: the detailed statistics box of every
// value for 1000 units of a world with the built-in data, and the weapons
// and armour table of a unit with 12 weapons (the type's ten fill the
// table's ten rows), built and laid out in the recording mode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/unitboxfix.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "mods/core/builtindata.h"
#include "runtime/exit.h"
#include "runtime/seam.h"
#include "screens/info/detailstats.h"
#include "screens/info/wpnarm.h"
#include "tests/gui/recstart.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/weapon.h"
#include "world/units/unit.h"

namespace {

constexpr int MNR = 4996;
constexpr int FIRSTWEAPON = 3900;

void makeunits()
{
    static bool made = false;
    if (made) return;
    made = true;
    loadbuiltindata();
    nocrashbox = 1;
    clearmon(MNR);
    setmonname(MNR, "Bench Lancer");
    setmonstats(MNR, monstats{});
    for (int w = 0; w < 12; w++) {
        clearweapon(FIRSTWEAPON + w);
        char name[40];
        std::snprintf(name, sizeof name, "Bench Blade %d", w + 1);
        setweapname(FIRSTWEAPON + w, name);
        weapon[FIRSTWEAPON + w].dmg = 3 + w;
        weapon[FIRSTWEAPON + w].flags = wf_slash | wf_mundane | wf_fullstr;
        if (w < monweaponcap) monster[MNR].weapon[w] = static_cast<int16_t>(FIRSTWEAPON + w);
    }
    for (int u = 0; u < 1000; u++) {
        unitboxbench::plainunit(u, MNR);
        unit[u].xp = static_cast<int16_t>(u % 450);
    }
    highestunit = 999;
}

constexpr int codes[] = {st_hp,   st_speed, st_str,  st_att,  st_mr,   st_prot, st_enc,  st_fatigue, st_prec,
                         st_def,  st_morale, st_lead, st_size, st_age, st_mapmove, st_xp};

// One unit's every value explained, as the box builds and lays it out.
void BM_DetailStatsOfEveryValue(benchmark::State &state)
{
    makeunits();
    recordstart();
    setbasetextsize(15);
    int u = 0;
    for (auto _ : state) {
        for (int c : codes) dsbuild(u, MNR, c);
        u = (u + 1) % 1000;
    }
    state.counters["boxes"] = benchmark::Counter(static_cast<double>(state.iterations()) * std::size(codes),
                                                 benchmark::Counter::kIsRate);
    stoprecording();
    seamunfix();
}
BENCHMARK(BM_DetailStatsOfEveryValue)->Unit(benchmark::kMillisecond);

void BM_WeaponTableOfTwelveWeapons(benchmark::State &state)
{
    makeunits();
    recordstart();
    setbasetextsize(15);
    for (auto _ : state) {
        clearbox();
        wpnarmtable(MNR, 0, 500);
        showbox(-1, -1);
    }
    stoprecording();
    seamunfix();
}
BENCHMARK(BM_WeaponTableOfTwelveWeapons)->Unit(benchmark::kMillisecond);

}  // namespace
