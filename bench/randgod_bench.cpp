// Random pretenders on the game's own data: one god for every nation of an
// era, as game creation makes them for its computer nations (with the extra
// points of a middling computer player). Reports gods per second.
#include <benchmark/benchmark.h>

#include <cstring>

#include "mods/core/builtindata.h"
#include "newgame/pretender/randgod.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

void prepare()
{
    static bool made = false;
    if (!made) {
        debuglevel = 0;
        nocrashbox = 1;
        loadbuiltindata();
        made = true;
    }
}

void BM_randgod_era(benchmark::State &state)
{
    prepare();
    const int era = static_cast<int>(state.range(0));
    int gods = 0, seed = 1;
    const int nations = maxnationsinera(era);
    state.counters["nations"] = nations;
    // Timing no god at all would read as a fast design.
    if (nations == 0) {
        state.SkipWithError("the game's data has no nation of this era");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        clearworld(1);
        setgamernd(seed++);
        state.ResumeTiming();
        for (int n = FIRSTPLAYABLE; n < MAXNATIONS && nation[n].rowstate != NATROW_END; n++) {
            if (nation[n].rowstate == NATROW_EMPTY || nation[n].era != era) continue;
            std::memset(&dominion[n], 0, sizeof dominion[n]);
            kingdom[n].god = -1;
            benchmark::DoNotOptimize(randgod(n, 50, 0));
            gods++;
        }
    }
    state.counters["gods/s"] = benchmark::Counter(gods, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_randgod_era)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
