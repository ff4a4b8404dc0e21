// The spending screens of a rich nation, built and answering a key in the
// recording mode: the recruitment screen of a capital that recruits every
// type its list holds with both queues full (the month's prediction runs
// over all 260 entries), and the forging list of every item of the table
// with "show all". Goal: under 10 ms a screen on one core.
#include <benchmark/benchmark.h>

#include "bench/wealthworld.h"
#include "gui/record/record.h"
#include "runtime/seam.h"
#include "screens/recruit/recruit.h"
#include "screens/treasury/treasury.h"
#include "tests/gui/recstart.h"

namespace {

using namespace wealthworld;

void recruitscreen() { buildarmy(capital, nat); }
void browseall() { forge(nat, -1, -1, 2, -1); }

void BM_RecruitmentScreenOfAFullCapital(benchmark::State &state)
{
    makeworld();
    recordstart();
    for (auto _ : state) benchmark::DoNotOptimize(recordscreen(recruitscreen, "-\nkey esc\n").size());
    stoprecording();
    seamunfix();
}
BENCHMARK(BM_RecruitmentScreenOfAFullCapital)->Unit(benchmark::kMillisecond);

void BM_ForgingListOfEveryItemShowAll(benchmark::State &state)
{
    makeworld();
    recordstart();
    for (auto _ : state)
        benchmark::DoNotOptimize(recordscreen(browseall, "-\ndown ctrl\ntype a\nup ctrl\n-\nkey esc\n").size());
    stoprecording();
    seamunfix();
}
BENCHMARK(BM_ForgingListOfEveryItemShowAll)->Unit(benchmark::kMillisecond);

}  // namespace
