// Map pictures at full size, on every core (goal: the whole making of a
// 1500-province map of 5400 x 3600 pixels under 10 s on a developer
// machine):
// - the whole program making that map from its command line, with the
//   milliseconds of each phase of the generator as counters (read from the
//   program's log), wall clock and processor time ("<phase> cpu");
// - the picture painted again from that map's recipe;
// - a 5400 x 3600 tga map of 1500 provinces, half of them unexplored,
//   rendered as a player sees it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "map/gen/recipe.h"
#include "map/gen/rmstate.h"
#include "map/gen/workq.h"
#include "map/graph/planes.h"
#include "map/picture/bigmap.h"
#include "map/picture/composite.h"
#include "media/image/imgfile.h"
#include "media/sprite/sprstore.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/platform.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
#include "tests/runtime/scratchdir.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"

extern char **environ;

namespace {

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

// The folder of the big map, made once for the benchmarks of this file.
scratchdir &work()
{
    static scratchdir d;
    return d;
}

// Runs the program to make the map "big" into the work folder; the phase
// times of its log go into the counters. 0 when the program failed.
int makebigmap(benchmark::State *state)
{
    const std::string prog = programpath();
    if (access(prog.c_str(), X_OK) != 0) return 0;
    const std::string home = "HOME=" + work().path, maps = "VRN6_LOCALMAPS=" + work().path;
    char *envp[] = {const_cast<char *>(home.c_str()), const_cast<char *>(maps.c_str()),
                    const_cast<char *>("VRN6_SEAM=2024"), const_cast<char *>("PATH=/usr/bin:/bin"), nullptr};
    const char *args[] = {prog.c_str(), "-T", "-d", "--nocrashbox", "--quiet", "--makemap", "big", "--mapsize", "5400",
                          "3600", "--mapprov", "1500", nullptr};
    std::remove((work() / "log.txt").c_str());
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string logpath = work() / "log.txt";
    posix_spawn_file_actions_addopen(&fa, 1, logpath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, work().path.c_str());
    pid_t pid = 0;
    const int ok = posix_spawn(&pid, prog.c_str(), &fa, nullptr, const_cast<char **>(args), envp);
    posix_spawn_file_actions_destroy(&fa);
    if (ok != 0) return 0;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    if (state) {
        std::ifstream log(logpath);
        std::string line;
        const std::string mark = "map phase ";
        while (std::getline(log, line)) {
            const size_t at = line.find(mark);
            const size_t colon = line.rfind(": ");
            if (at == std::string::npos || colon == std::string::npos || colon < at) continue;
            const std::string name = line.substr(at + mark.size(), colon - at - mark.size());
            state->counters[name] = std::atof(line.c_str() + colon + 2);
            const size_t cpu = line.find("(processor ", colon);
            if (cpu != std::string::npos) state->counters[name + " cpu"] = std::atof(line.c_str() + cpu + 11);
        }
    }
    return 1;
}

void BM_MakeBigMapWholeProgram(benchmark::State &state)
{
    for (auto _ : state)
        if (!makebigmap(&state)) {
            state.SkipWithError("the program did not make the map");
            break;
        }
}
BENCHMARK(BM_MakeBigMapWholeProgram)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The program's own data and the settings of a run with the work threads.
void paintsetup()
{
    debuglevel = 0;
    resetsettings();
    settings.quiet = 1;
    settings.textonly = 1;
    mystrcpy(datapath, VRN_BUILD_DATA, sizeof datapath);
    initsprites(datapath);
    createworkthreads();
}

void BM_RedrawBigMapFromRecipe(benchmark::State &state)
{
    paintsetup();
    const std::string recipe = work() / "big/big.zmp";
    if (!fileexists(recipe.c_str()) && !makebigmap(nullptr)) {
        state.SkipWithError("the program did not make the map");
        return;
    }
    clearlands(1);
    clearplanes();
    for (auto _ : state) {
        seamfix(2024);
        rm.loadedrecipe[0] = 0;
        if (RMR(recipe.c_str(), 0, 0) != 1) {
            state.SkipWithError("the recipe did not redraw");
            break;
        }
    }
    state.counters["provinces"] = highestland;
    seamunfix();
    freermbuffers();
    resetbigmaps();
    resetsettings();
}
BENCHMARK(BM_RedrawBigMapFromRecipe)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderBigTgaHalfUnexplored(benchmark::State &state)
{
    paintsetup();
    constexpr int w = 5400, h = 3600, cols = 50, rows = 30;
    const std::string pic = work() / "tgamap.tga";
    {
        std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < px.size(); i += 4) px[i] = 90, px[i + 1] = 130, px[i + 2] = 60, px[i + 3] = 255;
        savetga(px.data(), w, h, pic.c_str());
    }
    clearlands(1);
    clearplanes();
    highestland = cols * rows;
    plane[0].first = 1;
    plane[0].last = highestland;
    bigmaprec &b = bigmap[0];
    b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(w) * h * 2));
    b.borderw = w, b.borderh = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            b.border[static_cast<long long>(y) * w + x] = static_cast<int16_t>(1 + (y * rows / h) * cols + x * cols / w);
    for (int l = 1; l <= highestland; l++) {
        landmap[l].mapterrain = 0;
        // Every other province unexplored; a few changed to forest.
        landmap[l].terrain = (l % 2 ? tmask(32) : 0) | (l % 7 == 0 ? tmask(tb_forest) : 0);
    }
    for (auto _ : state) {
        int rw = 0, rh = 0;
        uint8_t *img = RenderMapTGA(0, pic.c_str(), &rw, &rh);
        if (!img) {
            state.SkipWithError("the picture did not render");
            break;
        }
        myfree(img);
    }
    resetbigmaps();
    resetsettings();
}
BENCHMARK(BM_RenderBigTgaHalfUnexplored)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
