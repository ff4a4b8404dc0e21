// The Nation Overview of a nation holding 500 of 1500 provinces, each with
// two known sites and site searches, 600 commanders and 20000 troops among
// them, built in the recording mode with the commander list and the
// details line on, and answering a key (the details switched off and the
// screen built again). Goal: under 10 ms a screen on one core.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "gui/record/record.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "screens/overview/overview.h"
#include "tests/gui/recstart.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/sites.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

constexpr int nat = 8;
constexpr int lands = 1500, held = 500;
constexpr int coms = 600, troops = 20000;
constexpr int captype = 2400, soldiertype = 2401;

void heldworld()
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
    highestland = lands;
    for (int m : {captype, soldiertype}) {
        clearmon(m);
        setmonname(m, m == captype ? "Bench Captain" : "Bench Soldier");
        setmonstats(m, monstats{});
    }
    kingdom[nat].controller = 1;
    kingdom[nat].nationnr = nat;
    for (int l = 1; l <= lands; l++) {
        landrec &r = land[l];
        std::snprintf(r.name, sizeof r.name, "Benchfield %d", l);
        const bool ours = l % 3 == 0;
        r.owner = r.fortowner = static_cast<int16_t>(ours ? nat : 0);
        r.knows[nat] = 1;
        r.population = 2000;
        if (!ours) continue;
        for (int s = 0; s < 2; s++) {
            r.sites[s] = static_cast<int16_t>(1 + (l + s) % 300);
            r.siteknown[nat][s] = 1;
        }
        r.searched[nat][l % 9] = 3;
    }
    for (int c = 0; c < coms; c++) {
        const int u = c;
        unit[u] = unitrec{};
        unit[u].mnr = captype, unit[u].hp = 10, unit[u].owner = nat;
        unit[u].lnr = static_cast<int16_t>(3 * (1 + c % held));
        unit[u].squad = -1, unit[u].master = -1, unit[u].cnr = c;
        com[c] = comrec{};
        com[c].unr = u;
        std::snprintf(com[c].name, sizeof com[c].name, "Captain %d", c);
        for (int32_t &s : com[c].squad) s = -1;
        com[c].path[c % 9] = 1;
    }
    for (int k = 0; k < troops; k++) {
        const int u = coms + k;
        unit[u] = unitrec{};
        unit[u].mnr = soldiertype, unit[u].hp = 10, unit[u].owner = nat;
        unit[u].lnr = static_cast<int16_t>(3 * (1 + k % held));
        unit[u].squad = -1, unit[u].master = -1, unit[u].cnr = -1;
    }
    highestcom = coms - 1;
    highestunit = coms + troops - 1;
}

void overview() { viewnations(nat); }

void BM_NationOverviewOf500Provinces(benchmark::State &state)
{
    heldworld();
    const nationviewrec kept = nationview;
    nationview = nationviewrec{1, 1};
    recordstart();
    // The sprite files are read at the first showing, not at every one.
    recordscreen(overview, "key esc\n");
    for (auto _ : state) {
        nationview.details = 1;
        benchmark::DoNotOptimize(recordscreen(overview, "-\nkey x\n-\nkey esc\n").size());
    }
    stoprecording();
    seamunfix();
    nationview = kept;
}
BENCHMARK(BM_NationOverviewOf500Provinces)->Unit(benchmark::kMillisecond);

// One frame of the same screen: built once and left.
void BM_NationOverviewOf500ProvincesOneFrame(benchmark::State &state)
{
    heldworld();
    const nationviewrec kept = nationview;
    nationview = nationviewrec{1, 1};
    recordstart();
    for (auto _ : state) benchmark::DoNotOptimize(recordscreen(overview, "-\nkey esc\n").size());
    stoprecording();
    seamunfix();
    nationview = kept;
}
BENCHMARK(BM_NationOverviewOf500ProvincesOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
