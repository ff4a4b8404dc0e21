// The whole host step on a large world, hosted in this process from its
// world file: 1500 provinces in a ring, 40 human nations (no order files:
// each keeps its stored orders), each holding a stretch of 37 provinces with
// a fortified capital, its god there and its units spread over its own
// provinces; every fifteenth province also holds a band of the next
// nation's units. Most bands are leaderless and disperse before the
// battles, so only a few provinces see one: the counter "battles" says how
// many were fought (the same each run: the draws are fixed).
// Run at 50000 and at 200000 units; the counters give
// each row of the phase sequence over 1 ms by its phase's name and the
// step's parts around the rows, in processor ms (bench/steprows.h), and the
// process's peak memory in MB.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "bench/ringworld.h"
#include "host/driver/host.h"
#include "host/hostbattle.h"
#include "host/phases/sequence.h"
#include "bench/steprows.h"
#include "runtime/exit.h"
#include "runtime/seam.h"
#include "tests/host/scenario.h"
#include "world/game/settings.h"
#include "world/units/unitflags.h"

namespace {

constexpr int LANDS = 1500;
constexpr int NATIONS = 40;
constexpr int STRETCH = 37;
constexpr const char *GAME = "stepgame";

int owner(int l) { return 5 + std::min((l - 1) / STRETCH, NATIONS - 1); }

// The world of `units` units, written as the game's world file.
void largeworld(const scen::sandbox &box, int units)
{
    scen::loaddata();
    clearworld(1);
    gameinfo.era = 1;
    gameinfo.gameseed = 5;
    gameinfo.nmods = -1;
    ringplane(LANDS, true);
    namedvales(LANDS, "Step Vale");
    for (int l = 1; l <= LANDS; l++) land[l].owner = land[l].fortowner = int16_t(owner(l));
    for (int k = 0; k < NATIONS; k++) {
        const int n = 5 + k, cap = 1 + k * STRETCH;
        nationrec &r = nation[n];
        if (!r.filestem[0]) snprintf(r.filestem, sizeof r.filestem, "step_%d", n);
        kingdom[n].controller = 1;
        kingdom[n].nationnr = int16_t(n);
        kingdom[n].capital = int16_t(cap);
        kingdom[n].gold = 500;
        land[cap].fortnr = 1;
        land[cap].domnation = int16_t(n);
        land[cap].domstr = 3;
        spellstuff[n].check = SPELLCHECK;
        spellstuff[n].resqueue[0] = -1;
        // The god leads from the capital.
        scen::setunit(k, 20, 30, cap, n);
        scen::setcom(k, k, "Step Lord");
        unit[k].flags2 |= ufbit(uf2_god);
        kingdom[n].god = int16_t(k);
    }
    for (int u = NATIONS; u < units; u++) {
        const int k = u % NATIONS;
        int l = 1 + k * STRETCH + (u / NATIONS) % STRETCH;
        // A band of the next nation in every fifteenth province.
        if (u % 50 == 0) {
            const int border = 15 * (1 + (u / 50) % (LANDS / 15));
            if (border <= LANDS && owner(border) != 5 + k) l = border;
        }
        scen::setunit(u, 20 + u % 7, 10, std::min(l, LANDS), 5 + k);
        unit[u].cnr = -1;
    }
    turn = 3;
    snprintf(savepath, sizeof savepath, "%s", box.save().c_str());
    snprintf(temppath, sizeof temppath, "%s/tmp", box.root.c_str());
    mkdir(box.gamedir(GAME).c_str(), 0700);
    scen::writeworld(turn, 4321, GAME);
}

void BM_HostStepLargeWorld(benchmark::State &state)
{
    static scen::sandbox box;
    const int units = int(state.range(0));
    largeworld(box, units);
    const auto files = scen::gamefiles(box, GAME);
    resetsettings();
    settings.textonly = 1;
    settings.hostmode = 1;
    settings.nothread = 1;
    steprowsclear();
    double stepcpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scen::restorefiles(box, files, GAME);
        // The same draws every run, whatever ran before in the process.
        seamfix(62);
        phasetiming = 1;
        state.ResumeTiming();
        const double c0 = phasecpuseconds();
        host(GAME, -1);
        stepcpu += phasecpuseconds() - c0;
        phasetiming = 0;
    }
    const double runs = std::max<double>(1, double(state.iterations()));
    steprows(state, stepcpu, runs);
    int battles = 0;
    for (const int32_t n : provbattles) battles += n;
    state.counters["battles"] = battles;
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_mb"] = double(ru.ru_maxrss) / 1024;
    seamunfix();
    scen::restorefiles(box, files, GAME);
}
BENCHMARK(BM_HostStepLargeWorld)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
