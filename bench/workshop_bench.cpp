// The workshop at start-up: listing 200 subscribed, installed items through
// the plug-in and the stand-in store (goal: under 50 ms), and the text-only
// start with the plug-in beside the program and no store running against the
// same start with the workshop off (goal: under 2 ms more).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fcntl.h>

#include <cstring>

#include "mods/wsitems.h"
#include "net/workshop/workshop.h"
#include "runtime/folders.h"
#include "bench/spawnruns.h"
#include "runtime/log.h"
#include "tests/plugin/storerig.h"
#include "world/game/prefs.h"
#include "world/game/settings.h"

extern char **environ;

namespace {

using namespace wstest;

void BM_FindWorkshopItems200(benchmark::State &state)
{
    storerig store;
    std::string sub, inst;
    for (int i = 0; i < 200; i++) {
        const fs::path f = store.dir / "installed" / std::to_string(5000 + i);
        fs::create_directories(f);
        writeall(f / "m.map", "m");
        writeall(f / "m.zqm", "z");
        sub += std::to_string(5000 + i) + "\n";
        inst += std::to_string(5000 + i) + "\t" + f.string() + "\n";
    }
    fs::create_directories(store.root);
    fs::create_directories(store.dir / "conf");
    writeall(store.root / "subscribed", sub);
    writeall(store.root / "installed", inst);
    char oldconf[folderlen], oldws[workshoppathlen];
    std::memcpy(oldconf, confpath, sizeof oldconf);
    std::memcpy(oldws, prefs.workshoppath, sizeof oldws);
    std::snprintf(confpath, sizeof confpath, "%s", (store.dir / "conf").c_str());
    const int olddebug = debuglevel;
    debuglevel = 0;
    unloadwsbridge();
    if (!store.start() || loadwsbridgeat(builddir().c_str()) != 1 || startsteam() != 1) {
        state.SkipWithError("no store or plug-in");
    } else {
        for (auto _ : state) findworkshopitems();
        if (workshopitemcount() != 200) state.SkipWithError("not 200 items listed");
    }
    unloadwsbridge();
    wsitemsclear();
    debuglevel = olddebug;
    std::memcpy(confpath, oldconf, sizeof oldconf);
    std::memcpy(prefs.workshoppath, oldws, sizeof oldws);
}
BENCHMARK(BM_FindWorkshopItems200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of the start the plug-in adds when no store runs: loading it
// from the build folder and its failed start, then unloading it again.
void BM_LoadPluginNoStore(benchmark::State &state)
{
    storerig nostore;  // points the API library at a socket that is not there
    const int olddebug = debuglevel;
    debuglevel = 0;
    unloadwsbridge();
    const std::string dir = builddir();
    // The plug-in's "Steam init failed" goes nowhere while it runs.
    std::fflush(stdout);
    const int keep = dup(1), null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    for (auto _ : state) {
        if (loadwsbridgeat(dir.c_str()) != 1 || startsteam() != -2) {
            state.SkipWithError("the plug-in did not load, or a store answered");
            break;
        }
        unloadwsbridge();
    }
    std::fflush(stdout);
    dup2(keep, 1);
    close(keep);
    close(null);
    unloadwsbridge();
    debuglevel = olddebug;
}
BENCHMARK(BM_LoadPluginNoStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Arg 0: the workshop off (--nosteam); 1: the plug-in is loaded and finds no
// store.
void BM_TextOnlyStartWorkshop(benchmark::State &state)
{
    const std::string prog = builddir() + "/Varnholde6";
    if (access(prog.c_str(), X_OK) != 0 || access((builddir() + "/" + wsbridgefile).c_str(), R_OK) != 0) {
        state.SkipWithError("the program or the plug-in is not built");
        return;
    }
    storerig scratch;  // its folder serves as the program's home; no store is started
    const std::string h = "HOME=" + scratch.dir.string();
    char *envp[] = {const_cast<char *>(h.c_str()), const_cast<char *>("PATH=/usr/bin:/bin"), nullptr};
    std::vector<char *> argv = {const_cast<char *>(prog.c_str()), const_cast<char *>("-T"),
                                const_cast<char *>("--lobbyserver"), const_cast<char *>("--nocrashbox")};
    if (state.range(0) == 0) argv.push_back(const_cast<char *>("--nosteam"));
    argv.push_back(nullptr);
    timespawns(state, prog, argv.data(), envp, scratch.dir.string());
}
BENCHMARK(BM_TextOnlyStartWorkshop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
