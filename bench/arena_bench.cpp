// The arena battle test as a benchmark: random armies on the game's own
// data over a fixed list of seeds. Resolving a battle (as the host step
// does, writing its replay) and replaying it from the file are timed apart;
// both report battles per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "battle/engine/batrun.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "host/hostbattle.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "screens/vcrplay.h"
#include "startup/arena.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/game/settings.h"

namespace {

// Times battles whose random armies follow from settings.vcrseed, which each benchmark takes in
// turn from this list. The functions share state through globals: prepare() must run first, as it
// sets temppath, where the replays are written, and the arena settings. After that the seed is
// set, arenabuild() makes the armies and host_battle() fights them, leaving a replay at vcrpath().
// The replay benchmark renames those files per seed before its loop and then only reads them.
constexpr int seeds[] = {4711, 31337, 8, 90210, 77, 2024, 123, 999};
constexpr int nseeds = sizeof seeds / sizeof seeds[0];

void prepare()
{
    // mkdtemp overwrites the X's in place, so the array is static and writable: later benchmarks
    // in the same process reuse the one folder.
    static char dir[] = "/tmp/vrnbench_arena_XXXXXX";
    static bool made = false;
    if (!made) {
        made = mkdtemp(dir) != nullptr;
        debuglevel = 0;
        nocrashbox = 1;
        loadbuiltindata();
    }
    std::snprintf(temppath, sizeof temppath, "%s", dir);
    settings.nothread = 1;
    arenasettings();
}

std::string vcrpath() { return std::string(temppath) + "/5_0.vcr"; }
// Every battle writes the same 5_0.vcr, so the seed in the name, as in arena_4711.vcr, keeps one
// replay from overwriting another.
std::string keptpath(int seed) { return std::string(temppath) + "/arena_" + std::to_string(seed) + ".vcr"; }

void resolve(int seed)
{
    settings.vcrseed = seed;
    arenaresult r;
    arenabuild(&r);
    host_battle(0, 0, 0, 0);
}

void BM_arena_resolve(benchmark::State &state)
{
    prepare();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settings.vcrseed = seeds[i++ % nseeds];
        arenaresult r;
        arenabuild(&r);
        state.ResumeTiming();
        benchmark::DoNotOptimize(host_battle(0, 0, 0, 0));
        state.PauseTiming();
        // Deleted off the clock, so the next battle starts without the previous replay.
        std::remove(vcrpath().c_str());
        state.ResumeTiming();
    }
    state.counters["battles/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_arena_replay(benchmark::State &state)
{
    prepare();
    for (int s : seeds) {
        resolve(s);
        std::rename(vcrpath().c_str(), keptpath(s).c_str());
    }
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Opening the file and finding the battle stay untimed; playvcrfile() then gets the open
        // file.
        FILE *f = std::fopen(keptpath(seeds[i++ % nseeds]).c_str(), "rb");
        if (!f) fatal("arena bench: replay missing");
        trnvcrstart = -1;
        if (!findvcr(0, f)) fatal("arena bench: no battle in the replay");
        state.ResumeTiming();
        benchmark::DoNotOptimize(playvcrfile(f));
        state.PauseTiming();
        std::fclose(f);
        state.ResumeTiming();
    }
    for (int s : seeds) std::remove(keptpath(s).c_str());
    state.counters["battles/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Whole passes: set-up, the resolved battle and its two replays.
void BM_arena_pass(benchmark::State &state)
{
    prepare();
    int i = 0;
    for (auto _ : state) {
        settings.vcrseed = seeds[i++ % nseeds];
        benchmark::DoNotOptimize(arenapass(nullptr));
    }
    state.counters["passes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// With eight seeds this makes 16 iterations, so each seed is fought exactly twice and runs stay
// comparable.
BENCHMARK(BM_arena_resolve)->Unit(benchmark::kMillisecond)->Iterations(2 * nseeds);
BENCHMARK(BM_arena_replay)->Unit(benchmark::kMillisecond)->Iterations(2 * nseeds);
BENCHMARK(BM_arena_pass)->Unit(benchmark::kMillisecond)->Iterations(nseeds);
