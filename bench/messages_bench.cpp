// The month's messages: the message list built and answered over a full
// table of 10000 messages in the recording mode, and the battle summary's
// folding of equal names over the statistics of a battle of 500 creature
// types a side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "battle/engine/battlecount.h"
#include "gui/areas/keys.h"
#include "gui/box/builders.h"
#include "gui/frame/frame.h"
#include "gui/layout/layout.h"
#include "media/gl/glcaps.h"
#include "media/text/print.h"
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
    // Written slot by slot: a new message looks for the lowest free slot
    // from the start each time, which is the host's cost, not the screen's.
    for (int i = 0; i < MAXMSG; i++) {
        msgrec &m = msg[i];
        std::memset(m.ref, 0, sizeof m.ref);
        std::memset(m.val, 0, sizeof m.val);
        msgto(m) = NATION;
        msgfrom(m) = -1;
        reftype(m) = uint8_t(i % 3 == 0 ? mt_province : mt_plain);
        refnbr(m) = 1 + i % 5;
        std::snprintf(m.text, sizeof m.text, "Report %d of the month: the harvest, the roads and the borders.", i);
    }
    highmsg = MAXMSG - 1;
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

// The same list built and laid out once, without the record's text.
void BM_MessageListBuiltOnly(benchmark::State &state)
{
    nocrashbox = 1;
    fulltable();
    recordstart();
    // No window: an 800 x 600 virtual screen and the fixed text metric.
    InitPrint();
    settextmetric(textmetric::fixed);
    virtw = 800, virth = 600;
    scrw = scrh = 0;
    setbasetextsize(15);
    for (auto _ : state) {
        msglistbox(NATION);
        clearbox();
    }
    seamunfix();
    clearworld(1);
}
BENCHMARK(BM_MessageListBuiltOnly)->Unit(benchmark::kMillisecond);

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
