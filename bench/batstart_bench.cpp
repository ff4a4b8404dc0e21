// The battle log and the set-up fingerprint: every hit of a battle writes a
// log line (a full log drops its oldest lines), and the fingerprint walks
// every unit at the set-up and at each checksum tick.
#include <benchmark/benchmark.h>

#include "world/battle/battlefield.h"
#include "battle/setup/batstart.h"
#include "world/battle/batlog.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

void BM_BattleLogLine(benchmark::State &state)
{
    debuglevel = 0;  // the line itself, not the debug log's writing
    batlog_reset();
    // Start full, so the oldest lines are dropped as the battle goes on.
    if (state.range(0))
        for (int i = 0; i < BATLOGLINES; i++) batlog(i, -1, 3, "line %d", i);
    int i = 0;
    const bool keepfull = state.range(0) != 0;
    for (auto _ : state) {
        // Without the full-log case the log starts over before it fills.
        if (!keepfull && batlog_last >= BATLOGLINES - 1) batlog_reset();
        batlog(i, i + 1, 3, "%s hits %s for %d points", "Archer", "Knight", i);
        i++;
    }
    benchmark::DoNotOptimize(batloglines[batlog_last].text[0]);
    batlog_reset();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BattleLogLine)->Arg(0)->Arg(1);

void BM_UnitChecksum(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; i++) {
        clearunit(i);
        unit[i].mnr = 1;
        unit[i].hp = 10;
        unit[i].lnr = 5;
        unit[i].batx = i % 100;
    }
    highestunit = n - 1;
    batland = -1;
    debuglevel = 0;
    setgamernd(1);
    for (auto _ : state) benchmark::DoNotOptimize(unitchecksum());
    for (int i = 0; i < n; i++) clearunit(i);
    highestunit = -1;
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UnitChecksum)->Arg(1000)->Arg(20000);

}  // namespace
