// The magic screens over a modded spell table, built and answering a key
// in the recording mode (one frame each: the screen built, then left by its
// exit key): the spell chooser of a mage with every path at 10
// whose book holds 2000 spells of a 5000-row table (the game's own rows
// and a mod's 3000 more), and the school screen that walks the whole table
// for each of its levels. Goal: under 10 ms a screen on one core.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "gui/record/record.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/seam.h"
#include "screens/magic/schools.h"
#include "screens/magic/spellchoice.h"
#include "tests/gui/recstart.h"
#include "bench/magicworld.h"
#include "tests/world/fixture_common.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"

namespace {

using namespace magicworld;

void chooser() { choosespell("Choose spell", mage, 0, nullptr); }
void school() { viewschool(nat, 0, 100, 0, 0); }

void BM_SpellChooserOfAMageWithEveryPath(benchmark::State &state)
{
    makeworld();
    recordstart();
    resetspellscroll();
    for (auto _ : state) benchmark::DoNotOptimize(recordscreen(chooser, "key esc\n").size());
    stoprecording();
    seamunfix();
    clearworld(1);
}
BENCHMARK(BM_SpellChooserOfAMageWithEveryPath)->Unit(benchmark::kMillisecond);

void BM_SchoolScreenOverAModdedTable(benchmark::State &state)
{
    makeworld();
    recordstart();
    resetschoolfilter();
    for (auto _ : state) benchmark::DoNotOptimize(recordscreen(school, "key esc\n").size());
    resetschoolfilter();
    stoprecording();
    seamunfix();
    clearworld(1);
}
BENCHMARK(BM_SchoolScreenOverAModdedTable)->Unit(benchmark::kMillisecond);

}  // namespace
