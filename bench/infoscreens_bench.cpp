// The information screens: the unit statistics box of a commander with 40
// abilities, 10 items and a full selection built and answered in the
// recording mode, and the description lookup over the built-in texts with a
// mod of 5000 more.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "gui/areas/keys.h"
#include "gui/layout/layout.h"
#include "gui/record/record.h"
#include "mods/core/builtindata.h"
#include "mods/core/tableops.h"
#include "runtime/exit.h"
#include "runtime/seam.h"
#include "screens/info/ustatbox.h"
#include "tests/gui/recstart.h"
#include "world/tables/dscr.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "bench/unitboxfix.h"

namespace {

using unitboxbench::makecommander;
using unitboxbench::sel;

void openbox() { ustatbox(0, sel, 1, stat_inplay); }

void BM_UnitBoxBuiltAndAnswered(benchmark::State &state)
{
    makecommander();
    recordstart();
    setbasetextsize(15);
    for (auto _ : state) {
        const std::string r = recordscreen(openbox, "-\nkey esc\n");
        benchmark::DoNotOptimize(r.size());
    }
    stoprecording();
    seamunfix();
}
BENCHMARK(BM_UnitBoxBuiltAndAnswered)->Unit(benchmark::kMillisecond);

void BM_FindDescriptionInAFullTable(benchmark::State &state)
{
    static bool filled = false;
    if (!filled) {
        filled = true;
        loadbuiltindata();
        char key[40];
        for (int i = 0; i < 5000; i++) {
            std::snprintf(key, sizeof key, "::mon%d", 20000 + i);
            setdescr(key, "A creature of the bench.");
        }
    }
    int i = 0;
    for (auto _ : state) {
        // A key near the start of the table: the scans run over nearly all.
        benchmark::DoNotOptimize(getdscrf("no such thing %d", i++ & 7));
        benchmark::DoNotOptimize(getdscrf("Income"));
    }
}
BENCHMARK(BM_FindDescriptionInAFullTable)->Unit(benchmark::kMillisecond);

}  // namespace
