// The other screens of a nation's realm on the overview benchmarks' nation
// of 500 provinces, 600 commanders and 20000 troops, in the recording mode:
// the Magic Item, Income and Gold overviews and the Statistics menu with
// the screens it opens, each built, shown and left by a key. Goal: under
// 10 ms a screen on one core.
#include <benchmark/benchmark.h>

#include "bench/heldworld.h"
#include "gui/record/record.h"
#include "runtime/seam.h"
#include "screens/nations/nations.h"
#include "screens/overview/overview.h"
#include "tests/gui/recstart.h"

namespace {

constexpr int N = heldworld::nat;

struct realmscreen {
    const char *name;
    void (*run)();
};
constexpr realmscreen SCREENS[] = {
    {"MagicItemOverview", [] { viewmagicitems(N); }},
    {"IncomeOverview", [] { viewincome(N); }},
    {"GoldOverview", [] { viewgold(N); }},
    {"StatisticsMenu", [] { viewstatistics(N); }},
    {"HallOfFame", [] { hof(N); }},
    {"Pretenders", [] { viewpretenders(N); }},
    {"Temple", [] { vt(N); }},
    {"Enchantments", [] { viewench(N); }},
    {"Thrones", [] { viewthrones(N); }},
};

int current = 0;
// The timed showings, apart from the first so that a count of instructions
// on timedrun() takes them alone.
void timedrun() { SCREENS[current].run(); }

void BM_RealmScreenOf500Provinces(benchmark::State &state)
{
    current = static_cast<int>(state.range(0));
    const realmscreen &s = SCREENS[current];
    state.SetLabel(s.name);
    heldworld::makeworld();
    recordstart();
    // The sprite files are read at the first showing, not at every one.
    recordscreen(s.run, "key esc\n");
    for (auto _ : state) benchmark::DoNotOptimize(recordscreen(timedrun, "-\nkey esc\n").size());
    stoprecording();
    seamunfix();
}
BENCHMARK(BM_RealmScreenOf500Provinces)
    ->DenseRange(0, static_cast<int>(std::size(SCREENS)) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
