// Rituals on a large world (1500 provinces, 40 playing nations, 200000
// units): one remote-attack battle of the far-kill phase and one battle a
// ritual sets up, each with the parking of the rest of the world, and the
// "Magic rituals" phase with 1000 casting commanders, timed with the battles
// its rituals set up and without them. Goal: the phase without its battles
// under 100 ms.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "units/commander.h"
#include "units/create.h"
#include "bench/ringworld.h"
#include "bench/runs.h"
#include "host/hostbattle.h"
#include "host/phases/phases.h"
#include "host/rituals/farkill.h"
#include "magic/spells/spellbook.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
#include "world/armies/hostorder.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/spell.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

namespace {

constexpr int LANDS = 1500;
constexpr int NATIONS = 40;
constexpr int UNITS = 200000;
constexpr int CASTERS = 1000;
constexpr int BATTLELAND = 700;
constexpr int s_plain = 7990, s_battle = 7991, s_far = 7992;
constexpr int ATT = 5, DEF = 6;

std::string benchtmp;
void removetmp()
{
    pid_t p = fork();
    if (p == 0) {
        execlp("rm", "rm", "-rf", benchtmp.c_str(), (char *)nullptr);
        _exit(1);
    }
    int st;
    if (p > 0) waitpid(p, &st, 0);
}

void benchritual(int snr, const char *name, int effect)
{
    clearspell(snr);
    setspellname(snr, name);
    spell[snr].school = 0;
    spell[snr].reslevel = 1;
    spell[snr].path[0] = 0;
    spell[snr].pathlevel[0] = 1;
    spell[snr].path[1] = -1;
    spell[snr].fatigue = 100;
    spell[snr].effect = effect;
}

int soldier() { return 20; }

// The world: every province with units of many nations, and the two
// fighting nations' armies in the battle province.
void largeworld()
{
    static bool built = false;
    if (built) return;
    built = true;
    debuglevel = 0;
    loadbuiltindata();
    clearworld(1);
    settings.nothread = 1;
    gameinfo.era = 1;
    ringplane(LANDS, true);
    namedvales(LANDS, "Bench Vale");
    char tmpl[] = "/tmp/vrnritbenchXXXXXX";
    benchtmp = mkdtemp(tmpl);
    atexit(removetmp);
    snprintf(temppath, sizeof temppath, "%s", benchtmp.c_str());
    for (int k = 0; k < NATIONS; k++) {
        const int n = 5 + k;
        kingdom[n].controller = 2;
        kingdom[n].nationnr = static_cast<int16_t>(n);
        kingdom[n].capital = static_cast<int16_t>(1 + k * 30);
        kingdom[n].gems[0] = 30000;
    }
    for (int l = 1; l <= LANDS; l++) land[l].owner = land[l].fortowner = static_cast<int16_t>(5 + l % NATIONS);
    land[BATTLELAND].owner = land[BATTLELAND].fortowner = DEF;
    for (int u = 0; u < UNITS; u++) {
        unitrec &x = unit[u];
        x.mnr = static_cast<int16_t>(soldier() + u % 7);
        x.hp = 10;
        x.lnr = static_cast<int16_t>(1 + u % LANDS);
        if (x.lnr == BATTLELAND) x.lnr = BATTLELAND + 1;
        x.homelnr = x.lnr;
        x.owner = static_cast<int16_t>(5 + u % NATIONS);
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
    }
    highestunit = UNITS - 1;
    // Each nation's god leads from its capital.
    for (int k = 0; k < NATIONS; k++) {
        unit[k].cnr = k;
        unit[k].owner = static_cast<int16_t>(5 + k);
        unit[k].lnr = unit[k].homelnr = static_cast<int16_t>(1 + k * 30);
        com[k].unr = k;
        for (int s = 0; s < COMSQUADS; s++) com[k].squad[s] = com[k].squadval[s] = -1;
        unit[k].flags2 |= ufbit(uf2_god);
        kingdom[5 + k].god = static_cast<int16_t>(k);
    }
    highestcom = NATIONS - 1;
    benchritual(s_plain, "Bench Rite", 10085);
    benchritual(s_battle, "Bench Leap", 10019);
    benchritual(s_far, "Bench Far Strike", 10091);
    for (int snr : {s_plain, s_battle, s_far}) addtospellbook(snr, ATT);
    seamfix(4242);
}

// Commanders of the nation leading a squad of n soldiers each.
void army(int nation, int lnr, int commanders, int n)
{
    for (int i = 0; i < commanders; i++) {
        const int c = newcom(soldier(), nation, lnr);
        if (c < 0) return;
        const int sq = newsquadnr(nation);
        com[c].squad[0] = sq;
        com[c].batorder[0] = 1;
        com[c].comorder = 1;
        newunits(soldier(), nation, n, lnr, sq);
    }
}

// The casters of the phase, newly ordered; their first commander number.
int casters(int snr, int target)
{
    int first = -1;
    for (int i = 0; i < CASTERS; i++) {
        const int c = newcom(soldier(), ATT, 1 + i % 20);
        if (c < 0) break;
        if (first < 0) first = c;
        com[c].path[0] = 3;
        com[c].hostorder = ho_ritual;
        com[c].orderarg[0] = snr;
        com[c].orderarg[1] = 1;
        com[c].orderarg[2] = target;
    }
    return first;
}

void clearmessages()
{
    for (msgrec &m : msg) m.msgtype = MSGFREE;
    highmsg = -1;
}

// Removes every unit and commander made after the world was built.
void dropextra()
{
    for (int u = UNITS; u <= highestunit && u < MAXUNITS; u++) clearunit(u);
    highestunit = UNITS - 1;
    for (int c = NATIONS; c <= highestcom && c < MAXCOMS; c++) clearcom(c);
    highestcom = NATIONS - 1;
    for (int u = NATIONS; u < UNITS; u++) unit[u].cnr = -1;
}

void BM_RemoteAttackBattle(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) {
        state.PauseTiming();
        dropextra();
        clearmessages();
        army(DEF, BATTLELAND, 3, 10);
        const int c = newcom(soldier(), ATT, 1);
        com[c].orderarg[0] = s_far;
        highfarkillrit = -1;
        queuefarkill(c, s_far, BATTLELAND, 1);
        state.ResumeTiming();
        farkill(BATTLELAND, ATT);
    }
}
BENCHMARK(BM_RemoteAttackBattle)->Unit(benchmark::kMillisecond)->Iterations(runs(3));

void BM_SpellBattle(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) {
        state.PauseTiming();
        dropextra();
        clearmessages();
        army(DEF, BATTLELAND, 3, 10);
        army(ATT, BATTLELAND, 3, 10);
        state.ResumeTiming();
        battlecauser = ATT;
        host_battle(BATTLELAND, 2, 1, BATTLELAND);
    }
}
BENCHMARK(BM_SpellBattle)->Unit(benchmark::kMillisecond)->Iterations(runs(3));

// The phase with rituals that set up no battle: the casting alone.
void BM_MagicRitualsPhase(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) {
        state.PauseTiming();
        dropextra();
        clearmessages();
        casters(s_plain, 3);
        state.ResumeTiming();
        host_c();
    }
}
BENCHMARK(BM_MagicRitualsPhase)->Unit(benchmark::kMillisecond)->Iterations(runs(3));

// The same phase where every ritual sets up a battle (of which the first
// 1000 are fought): the difference is the battles' share.
void BM_MagicRitualsPhaseWithBattles(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) {
        state.PauseTiming();
        dropextra();
        clearmessages();
        casters(s_battle, BATTLELAND);
        state.ResumeTiming();
        host_c();
    }
}
BENCHMARK(BM_MagicRitualsPhaseWithBattles)->Unit(benchmark::kMillisecond)->Iterations(runs(3));

}  // namespace
