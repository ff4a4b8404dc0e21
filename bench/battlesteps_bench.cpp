#include <benchmark/benchmark.h>

#include "world/battle/battlefield.h"
#include "world/battle/rout.h"
#include "battle/field/clouds.h"
#include "battle/field/enchbattle.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

// A big battle: n units of two sides standing in squads on a 100 x 50 field.
void bigbattle(int n)
{
    debuglevel = 0;
    nocrashbox = 1;
    for (int i = 0; i <= highestunit && i < MAXUNITS; i++) clearunit(i);
    clearbattleglobals();
    batland = 5;
    battlefield.width = 100;
    battlefield.height = 50;
    leftplayer = 7;
    rightplayer = 8;
    clearmon(1);
    setmonname(1, "Bench creature");
    for (int i = 0; i < n; i++) {
        clearunit(i);
        unitrec &u = unit[i];
        u.mnr = 1;
        u.hp = 10;
        u.lnr = 5;
        u.owner = static_cast<int16_t>(i % 2 ? 8 : 7);
        u.squad = u.owner * 19000 + i / 20;
        u.master = -1;
        u.cnr = -1;
        u.batx = i % 100;
        u.baty = (i / 100) % 50;
        u.moraleproblems = i % 7 == 0 ? 1 : 0;
    }
    highestunit = n - 1;
    teamhpmax[0] = teamhpmax[1] = 10 * n;
}

}  // namespace

// One side's morale check over a battle of 15000 units, the round's most
// expensive scan: it runs twice a round.
static void BM_morale(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        bigbattle(n);
        setgamernd(1);
        state.ResumeTiming();
        morale(7);
    }
}
BENCHMARK(BM_morale)->Arg(2000)->Arg(15000)->Unit(benchmark::kMillisecond);

// A field-wide storm's choice of squares on the largest field.
static void BM_bfchoose(benchmark::State &state)
{
    bigbattle(2000);
    battlefield.width = battlefield.height = 250;
    setgamernd(1);
    for (auto _ : state) {
        int n = 0;
        bfchoose(30, 50, [&](int, int) { n++; });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_bfchoose)->Unit(benchmark::kMicrosecond);

// A poison cloud of the strongest kind laid and thinned again.
static void BM_spreadcloud(benchmark::State &state)
{
    bigbattle(10);
    setgamernd(1);
    for (auto _ : state) {
        spreadcloud(50, 25, CLOUD_POISON, 10, 7);
        for (int x = 30; x < 70; x++)
            for (int y = 5; y < 45; y++) thinclouds(x, y);
    }
}
BENCHMARK(BM_spreadcloud)->Unit(benchmark::kMicrosecond);
