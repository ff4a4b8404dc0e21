// The saved-game list over a full save folder: 250 games of 40 turn files
// each, listed with the nations whose flags the list shows. The goal: under
// 50 ms for the whole list.
#include <benchmark/benchmark.h>

#include "bench/savefolder.h"
#include "screens/games/savedgames.h"

namespace {

void BM_findgames_250x40(benchmark::State &state)
{
    static savebench::fullsavefolder saves;
    for (auto _ : state) {
        findgames(saves.path.c_str());
        benchmark::DoNotOptimize(gamelist.hgh);
    }
    if (gamelist.hgh != MAXLISTEDGAMES - 1) state.SkipWithError("not every game was listed");
}
BENCHMARK(BM_findgames_250x40)->Unit(benchmark::kMillisecond);

}  // namespace
