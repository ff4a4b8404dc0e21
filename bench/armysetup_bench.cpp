// The army set-up's costs: the text of a commander's single-round script
// (each entry walks the gems spent before it) over 20000 commanders with
// five-entry scripts, and the Army Setup screen's rebuild of its commander
// list in a province holding 1000 commanders with five squads of ten.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "orders/batorders.h"
#include "runtime/exit.h"
#include "screens/armysetup/armysetup.h"
#include "tests/world/fixture_common.h"
#include "world/armies/squad.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/spell.h"

namespace {

constexpr int NAT = 5;
constexpr int MAGE = 1;
constexpr int FIREBOLT = 60, GLOW = 61;

void spellrow(int snr, const char *name, int level, int fatigue)
{
    clearspell(snr);
    setspellname(snr, name);
    spell[snr].path[0] = 0;
    spell[snr].path[1] = -1;
    spell[snr].pathlevel[0] = static_cast<int8_t>(level);
    spell[snr].fatigue = static_cast<int16_t>(fatigue);
}

// n commanders in province 1, each on its own unit; with squads, five
// squads of ten soldiers each behind them.
void army(int n, int squads)
{
    nocrashbox = 1;
    clearworld(1);
    resetmonsters();
    monstats s;
    s.enc = 0;
    fxcommon::basemon(MAGE, "Adept", s, 0);
    setmonend(MAGE + 1);
    lastmonster = MAGE;
    highestland = 2;
    land[1].owner = NAT;
    kingdom[NAT].controller = 1;
    spellrow(FIREBOLT, "Cinder", 1, 200);
    spellrow(GLOW, "Glow", 1, 0);
    int u = 0;
    for (int c = 0; c < n; c++) {
        const int cu = u++;
        fxcommon::baseunit(cu, MAGE, 10, 1, NAT);
        fxcommon::unlinkunit(unit[cu]);
        comrec &m = fxcommon::basecom(c, cu);
        std::snprintf(m.name, sizeof m.name, "Adept %d", c);
        m.path[0] = 3;
        m.gems[0] = 7;
        const int16_t script[] = {FIREBOLT, -3, GLOW, FIREBOLT, FIREBOLT};
        for (int k = 0; k < 5; k++) {
            m.squadval[k] = script[k];
            m.squad[k] = squads ? NAT * SQUADKEYSPAN + c * 5 + k : -1;
        }
        for (int k = 0; k < 5 * squads; k++) {
            fxcommon::baseunit(u, MAGE, 10, 1, NAT);
            fxcommon::unlinkunit(unit[u]);
            unit[u].squad = m.squad[k / 10];
            u++;
        }
    }
    clearsquadcache();
}

void BM_ScriptTexts20000(benchmark::State &st)
{
    army(20000, 0);
    char buf[100];
    for (auto _ : st) {
        int castable = 0;
        for (int c = 0; c < 20000; c++) castable += batscripttext(c, 4, buf, sizeof buf) == 1;
        benchmark::DoNotOptimize(castable);
    }
}
BENCHMARK(BM_ScriptTexts20000)->Unit(benchmark::kMillisecond);

void BM_ArmySetupRebuild1000(benchmark::State &st)
{
    army(1000, 10);
    pks.nation = NAT;
    pks.lnr = 1;
    pks.dest = -1;
    pks.selonly = 0;
    for (auto _ : st) {
        pknrebuild();
        benchmark::DoNotOptimize(pks.ncoms);
    }
}
BENCHMARK(BM_ArmySetupRebuild1000)->Unit(benchmark::kMillisecond);

}  // namespace
