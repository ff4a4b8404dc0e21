// The month's messages: the message list built and answered over a full
// table of 10000 messages in the recording mode, and the battle summary's
// folding of equal names over the statistics of a battle of 500 creature
// types a side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/engine/battlecount.h"
#include "gui/record/record.h"
#include "runtime/exit.h"
#include "screens/messages/battlesummary.h"
#include "screens/messages/messages.h"
#include "tests/gui/recstart.h"
#include "world/messages/msgfields.h"
#include "world/messages/newmsg.h"
#include "world/nations/kingdom.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr int NATION = 8;

void fulltable()
{
    clearworld(1);
    kingdom[NATION].controller = 1;
    kingdom[NATION].nationnr = NATION;
    for (int i = 0; i < MAXMSG; i++) {
        const int m = newmsg(-1, NATION, i % 3 == 0 ? mt_province : mt_plain, 1 + i % 5);
        t2msg(m, "Report %d of the month: the harvest, the roads and the borders.", i);
    }
}

void openlist() { viewmsgs(NATION, "bench"); }

void BM_MessageListOfTenThousand(benchmark::State &state)
{
    nocrashbox = 1;
    fulltable();
    recordstart();
    for (auto _ : state) {
        const std::string r = recordscreen(openlist, "-\nkey esc\n");
        benchmark::DoNotOptimize(r.size());
    }
    stoprecording();
    seamunfix();
    clearworld(1);
}
BENCHMARK(BM_MessageListOfTenThousand)->Unit(benchmark::kMillisecond);

void BM_FoldSameNameFiveHundredASide(benchmark::State &state)
{
    // 500 types a side, every fifth one sharing its name with the type
    // before it, so that a fifth of the rows fold.
    for (int t = 0; t < 1000; t++)
        std::snprintf(monster[100 + t].name, sizeof monster[100 + t].name, "Creature %d", t - (t % 5 == 4 ? 1 : 0));
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(readcounts, 0, sizeof readcounts);
        for (int t = 0; t < 500; t++) {
            readcounts[0][100 + t].units = 10;
            readcounts[1][100 + t].units = 4;
            readcounts[2][600 + t].units = 8;
            readcounts[3][600 + t].units = 3;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(foldsamename(0, 1) + foldsamename(2, 3));
    }
}
BENCHMARK(BM_FoldSameNameFiveHundredASide)->Unit(benchmark::kMillisecond);

}  // namespace
