// The host step on a large world (1500 provinces, 40 playing nations,
// 200000 units): loading the world file, merging the 40 nations' order
// files, the world check at depth 100, a shuffled list of every unit, and
// writing the world file and a turn file. Goals: the check under 50 ms, the
// list under 10 ms.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "gamefiles/fileheader.h"
#include "gamefiles/orderfile.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/worldfile.h"
#include "host/check/bugtrap.h"
#include "host/driver/hoststate.h"
#include "host/driver/orders.h"
#include "world/units/unitlists.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "bench/ringworld.h"

namespace {

constexpr int LANDS = 1500;
constexpr int NATIONS = 40;
constexpr int UNITS = 200000;
constexpr const char *GAME = "benchgame";
constexpr int GAMENR = 4040;
constexpr int KEY = 4321;

void largeworld()
{
    static bool built = false;
    if (built) return;
    built = true;
    debuglevel = 0;
    loadbuiltindata();
    clearworld(1);
    gameinfo.era = 1;
    ringplane(LANDS, false);
    namedvales(LANDS, "Bench Vale");
    for (int k = 0; k < NATIONS; k++) {
        const int n = 5 + k;
        kingdom[n].controller = k % 4 ? 1 : 2;
        kingdom[n].nationnr = (int16_t)n;
        kingdom[n].capital = (int16_t)(1 + k * 30);
        land[1 + k * 30].owner = land[1 + k * 30].fortowner = (int16_t)n;
    }
    for (int u = 0; u < UNITS; u++) {
        unitrec &x = unit[u];
        x.mnr = (int16_t)(20 + u % 7);
        x.hp = 10;
        x.lnr = (int16_t)(1 + u % LANDS);
        x.homelnr = x.lnr;
        x.owner = (int16_t)(5 + u % NATIONS);
        x.master = -1;
        x.squad = -1;
        x.cnr = -1;
    }
    highestunit = UNITS - 1;
    // Each nation's god leads from its capital.
    for (int k = 0; k < NATIONS; k++) {
        unit[k].cnr = k;
        unit[k].owner = (int16_t)(5 + k);
        unit[k].lnr = unit[k].homelnr = (int16_t)(1 + k * 30);
        com[k].unr = k;
        for (int s = 0; s < COMSQUADS; s++) com[k].squad[s] = com[k].squadval[s] = -1;
        unit[k].flags2 |= ufbit(uf2_god);
        kingdom[5 + k].god = (int16_t)k;
    }
    highestcom = NATIONS - 1;
    for (int k = 0; k < NATIONS; k++) {
        nationrec &r = nation[5 + k];
        if (!r.filestem[0]) snprintf(r.filestem, sizeof r.filestem, "bench_%d", 5 + k);
    }
    turn = 3;
}

// A save folder of the benchmark's own, removed when the program ends.
std::string benchsave;
void removesave()
{
    pid_t p = fork();
    if (p == 0) {
        execlp("rm", "rm", "-rf", benchsave.c_str(), (char *)nullptr);
        _exit(1);
    }
    int st;
    if (p > 0) waitpid(p, &st, 0);
}

// The large world's game written as the host's last step would leave it:
// the world file and an order file of every nation, answering its key.
void largegame()
{
    largeworld();
    if (!benchsave.empty()) return;
    char tmpl[] = "/tmp/vrnhostbenchXXXXXX";
    benchsave = mkdtemp(tmpl);
    atexit(removesave);
    snprintf(savepath, sizeof savepath, "%s", benchsave.c_str());
    FILE *f = createfileheader(GAME, GAMENR, turn, 1, -1, "father", 0, KEY);
    putfatherland(f);
    closegamefile(f, 0);
    for (int k = 0; k < NATIONS; k++) save2hfile(5 + k, GAME, turn, GAMENR, KEY, "");
    worldgamenumber = GAMENR;
    worldkey = KEY;
}

void BM_HostLoadWorld(benchmark::State &state)
{
    largegame();
    for (auto _ : state) {
        int t = -1;
        FILE *f = rfh(GAME, 0, -1, 1, -1, &t, nullptr, 1, nullptr, nullptr);
        if (!f) {
            state.SkipWithError("no world file");
            break;
        }
        getfatherland(f);
        fclose(f);
    }
    // The world read back is the large world again, with the host's state.
    turn = 3;
    worldgamenumber = GAMENR;
    worldkey = KEY;
}
BENCHMARK(BM_HostLoadWorld)->Unit(benchmark::kMillisecond);

// Every nation's order file checked (header, key, checksum) and merged; the
// computer nations too, as with --comptrn.
void BM_HostMerge40OrderFiles(benchmark::State &state)
{
    largegame();
    const int comptrn = settings.comptrn;
    settings.comptrn = 1;
    int merged = 0;
    for (auto _ : state) {
        merged = 0;
        for (int k = 0; k < NATIONS; k++) merged += mergeorders(GAME, 5 + k);
    }
    settings.comptrn = comptrn;
    if (merged != NATIONS) state.SkipWithError("not every order file merged");
    long bytes = 0;
    for (int k = 0; k < NATIONS; k++) {
        char path[2600];
        struct stat st;
        if (gamefilepath(path, sizeof path, GAME, 0, 5 + k, 0) && stat(path, &st) == 0) bytes += st.st_size;
    }
    state.counters["orderbytes"] = double(bytes);
}
BENCHMARK(BM_HostMerge40OrderFiles)->Unit(benchmark::kMillisecond);

void BM_HostCheckDepth100(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) bugtrap(100, "check");
}
BENCHMARK(BM_HostCheckDepth100)->Unit(benchmark::kMillisecond);

void BM_HostShuffleEveryUnit(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) {
        pushunitlist();
        benchmark::DoNotOptimize(makeunitlist(-1, -1, 0, 0));
        popunitlist();
    }
}
BENCHMARK(BM_HostShuffleEveryUnit)->Unit(benchmark::kMillisecond);

void BM_HostWriteWorld(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) {
        FILE *f = tmpfile();
        putfatherland(f);
        fclose(f);
    }
}
BENCHMARK(BM_HostWriteWorld)->Unit(benchmark::kMillisecond);

void BM_HostWriteTurnFile(benchmark::State &state)
{
    largeworld();
    for (auto _ : state) {
        FILE *f = tmpfile();
        putturndata(5, f);
        fclose(f);
    }
}
BENCHMARK(BM_HostWriteTurnFile)->Unit(benchmark::kMillisecond);

}  // namespace
