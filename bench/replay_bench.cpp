// Finding a battle replay in a turn file: each replay before it is read
// whole (storing nothing), so the cost grows with the replays it passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "world/battle/battlefield.h"
#include "gamefiles/turnfile.h"
#include "gamefiles/vcrfiles.h"
#include "runtime/log.h"
#include "runtime/folders.h"
#include "world/nations/kingdom.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

// A turn file's replay part: `count` replays of a battle between two
// nations with `units` units each.
FILE *replays(int count, int units)
{
    static char dir[] = "/tmp/vrnbench_XXXXXX";
    static bool made = false;
    if (!made) {
        made = mkdtemp(dir) != nullptr;
        debuglevel = 0;
        clearworld(1);
    }
    snprintf(temppath, sizeof temppath, "%s", dir);
    clearvcrfiles();
    kingdom[5].controller = 1;
    kingdom[6].controller = 2;
    highestunit = -1;
    for (int u = 0; u < 2 * units; u++) {
        unit[u].mnr = 30;
        unit[u].hp = 10;
        unit[u].lnr = 2;
        unit[u].owner = (int16_t)(5 + u % 2);
        unit[u].master = -1;
        highestunit = u;
    }
    FILE *out = std::tmpfile();
    for (int n = 0; n < count; n++) {
        FILE *f = crvcr(5, 2, 5, 6, 0, n + 1, 0, 0, 0);
        battlefield.crctab[0] = n + 1;
        putchecksums(f);
        fclose(f);
        std::string p = std::string(temppath) + "/5_" + std::to_string(n) + ".vcr";
        FILE *in = fopen(p.c_str(), "rb");
        for (int c; (c = fgetc(in)) != EOF;) fputc(c, out);
        fclose(in);
    }
    clearvcrfiles();
    return out;
}

void BM_findvcr_last(benchmark::State &state)
{
    const int count = (int)state.range(0);
    FILE *f = replays(count, 200);
    trnvcrstart = 0;
    for (auto _ : state) {
        std::rewind(f);
        benchmark::DoNotOptimize(findvcr(count - 1, f));
    }
    fclose(f);
    state.SetComplexityN(count);
}
BENCHMARK(BM_findvcr_last)->Arg(1)->Arg(8)->Arg(32)->Complexity();

}  // namespace
