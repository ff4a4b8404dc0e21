// The "Enchantments" phase on a large world (1500 provinces, 40 playing
// nations, 200000 units) with every world enchantment of the month in
// force, each held by another nation: once with only the enchantments that
// start no battle, and once with all of them, the battles fought counted
// apart. Goal: the phase without its battles under 1 s.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/ringworld.h"
#include "bench/runs.h"
#include "host/hostbattle.h"
#include "host/phases/phases.h"
#include "magic/items/ench.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/messages/msgstore.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"

namespace {

// Provinces are numbered from 1 to LANDS, nations from 5 to 44, and units from 0.
constexpr int LANDS = 1500;
constexpr int NATIONS = 40;
constexpr int UNITS = 200000;
constexpr int s_any = 57;  // a built-in spell row to stand behind each enchantment

// World enchantments that start no battle, and those that do.
constexpr int quiet[] = {10, 14, 18, 19, 26, 29, 30, 50, 79, 87, 90, 118, 124, 125, 133, 49};
constexpr int fighting[] = {24, 42, 43, 44, 52, 56, 75, 80, 82, 93};

// Kept at file level because removetmp, run at exit, takes no arguments.
std::string benchtmp;
// The child turns into rm. If that fails it leaves through _exit, so it does not run the exit
// handlers it inherited from the parent.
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

// Built once and shared by both benchmarks. Lands and units are not rebuilt between passes, so a
// later pass starts from what earlier phases left.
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
    char tmpl[] = "/tmp/vrnenchbenchXXXXXX";
    benchtmp = mkdtemp(tmpl);
    // Registered only after benchtmp has its name, which the handler reads.
    atexit(removetmp);
    snprintf(temppath, sizeof temppath, "%s", benchtmp.c_str());
    for (int k = 0; k < NATIONS; k++) {
        const int n = 5 + k;
        kingdom[n].controller = 2;
        kingdom[n].nationnr = static_cast<int16_t>(n);
        // Capitals lie 30 provinces apart, from 1 to 1171, all within LANDS; each nation's god is
        // placed in the same province further down.
        kingdom[n].capital = static_cast<int16_t>(1 + k * 30);
    }
    for (int l = 1; l <= LANDS; l++) {
        landrec &x = land[l];
        x.owner = x.fortowner = static_cast<int16_t>(5 + l % NATIONS);
        // Dominion changes every seven provinces while ownership changes with each one, so the two
        // often differ: province 8 belongs to nation 13 but has the dominion of nation 6.
        x.domnation = static_cast<int16_t>(5 + (l / 7) % NATIONS);
        x.domstr = static_cast<int8_t>(1 + l % 5);
        x.population = static_cast<int16_t>(500 + l % 3000);
        uint64_t &t = landmap[l].terrain;
        // The terrains overlap: province 55 is both forest and coastal.
        if (l % 5 == 0) t |= tmask(tb_forest);
        if (l % 11 == 0) t |= tmask(tb_coastal);
        if (l % 13 == 0) t |= tmask(tb_freshwater);
    }
    // Spreads 133 or 134 units over each province. As 1500 leaves 20 when divided by 40, a
    // province gets units of two nations: province 1 has those of nations 5 and 25.
    for (int u = 0; u < UNITS; u++) {
        unitrec &x = unit[u];
        x.mnr = static_cast<int16_t>(20 + u % 7);
        x.hp = 10;
        x.lnr = static_cast<int16_t>(1 + u % LANDS);
        x.homelnr = x.lnr;
        x.owner = static_cast<int16_t>(5 + u % NATIONS);
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
        x.age = 20;
    }
    highestunit = UNITS - 1;
    // The first forty units become the gods. Unit k and commander k must point at each other
    // through cnr and unr, and the kingdom's god is that same number.
    for (int k = 0; k < NATIONS; k++) {
        unit[k].cnr = k;
        unit[k].owner = static_cast<int16_t>(5 + k);
        unit[k].lnr = unit[k].homelnr = static_cast<int16_t>(1 + k * 30);
        com[k].unr = k;
        com[k].path[4] = 3;
        com[k].path[1] = 3;
        // Squad slots are set to -1 for empty, since 0 would be an index.
        for (int s = 0; s < COMSQUADS; s++) com[k].squad[s] = com[k].squadval[s] = -1;
        unit[k].flags2 |= ufbit(uf2_god);
        kingdom[5 + k].god = static_cast<int16_t>(k);
    }
    highestcom = NATIONS - 1;
    seamfix(4242);
}

// Puts the enchantments in force anew, each held by the next nation's god.
void enchantments(bool withbattles)
{
    // Entries of the previous pass are wiped first, so enchantments do not add up from pass to
    // pass.
    for (enchrec &e : ench) e.enchnr = 0;
    highestench = -1;
    int k = 0;
    // k moves on even when newench finds no place, so a failure does not shift the holders of the
    // rest. With 26 enchantments at most and 40 nations, no god holds two.
    auto put = [&](int nr) {
        const int e = newench(nr, -1, k % NATIONS, 1000);
        k++;
        if (e < 0) return;
        ench[e].enchval = s_any;
        if (nr == 80) ench[e].eint[0] = ench[e].eint[1] = ench[e].eint[2] = 1;
        if (nr == 43) {
            ench[e].eint[0] = -200;
            for (int f = 1; f < 5; f++) ench[e].eint[f] = 1;
        }
        if (nr == 87) ench[e].ench18 = 100;
        if (nr == 133) ench[e].target = 200;
    };
    // The quiet ones go first and so have holders 0 to 15 in both benchmarks; the fighting ones
    // follow with 16 to 25.
    for (int nr : quiet) put(nr);
    if (withbattles)
        for (int nr : fighting) put(nr);
}

// Frees the messages of earlier passes, so that each phase starts with an empty store.
void clearmessages()
{
    for (msgrec &m : msg) m.msgtype = MSGFREE;
    highmsg = -1;
}

// Sums the counts over all entries of provbattles, which must be zeroed before the phase for the
// sum to mean one pass.
int battlesfought()
{
    int n = 0;
    for (int p : provbattles) n += p;
    return n;
}

void BM_EnchantmentsPhaseWithoutBattles(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) {
        // Setting the enchantments up again is kept out of the measured time.
        state.PauseTiming();
        clearmessages();
        enchantments(false);
        state.ResumeTiming();
        host_ench();
    }
}
BENCHMARK(BM_EnchantmentsPhaseWithoutBattles)->Unit(benchmark::kMillisecond)->Iterations(runs(3));

void BM_EnchantmentsPhaseWithBattles(benchmark::State &state)
{
    largeworld();
    int battles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearmessages();
        enchantments(true);
        // Without this the sum taken below would include the battles of earlier passes again.
        for (int &p : provbattles) p = 0;
        state.ResumeTiming();
        host_ench();
        state.PauseTiming();
        battles += battlesfought();
        state.ResumeTiming();
    }
    // The total is divided by the number of passes: 30 battles in 3 passes are shown as 10.
    state.counters["battles"] = benchmark::Counter(battles, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EnchantmentsPhaseWithBattles)->Unit(benchmark::kMillisecond)->Iterations(runs(3));

}  // namespace
