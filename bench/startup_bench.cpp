// Start-up with the game's own data: the whole program from its start in
// text-only mode to its exit (goal: well under 100 ms on a developer
// machine, the reading of every data text included), and the data load on
// its own, the part of the start that grows with the content.
#include <benchmark/benchmark.h>

#include <unistd.h>


#include <climits>
#include <cstdlib>
#include <string>

#include "mods/core/builtindata.h"
#include "bench/spawnruns.h"
#include "runtime/log.h"
#include "tests/runtime/scratchdir.h"

extern char **environ;

namespace {

// The program sits beside the bench folder of the build tree.
std::string programpath()
{
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    self[n] = 0;
    std::string p(self);
    p = p.substr(0, p.rfind('/'));
    return p.substr(0, p.rfind('/')) + "/Varnholde6";
}

void BM_TextOnlyStartToExit(benchmark::State &state)
{
    const std::string prog = programpath();
    if (access(prog.c_str(), X_OK) != 0) {
        state.SkipWithError("the program is not built");
        return;
    }
    scratchdir home;
    // Its own home, so the settings and log files it writes are its own.
    const std::string h = "HOME=" + home.path;
    std::string cwd = home.path;
    char *envp[] = {const_cast<char *>(h.c_str()), const_cast<char *>("PATH=/usr/bin:/bin"), nullptr};
    char *argv[] = {const_cast<char *>(prog.c_str()), const_cast<char *>("-T"),
                    const_cast<char *>("--lobbyserver"), const_cast<char *>("--nocrashbox"), nullptr};
    timespawns(state, prog, argv, envp, cwd);
}
BENCHMARK(BM_TextOnlyStartToExit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadBuiltinData(benchmark::State &state)
{
    debuglevel = 0;
    for (auto _ : state) loadbuiltindata();
}
BENCHMARK(BM_LoadBuiltinData)->Unit(benchmark::kMillisecond);

}  // namespace
