// The "Random events" phase on a large world with a table of 1300 scripted
// rows (every province tested against every row in two script passes; most
// rows fail on their first requirement), and one turn's scheduling of a
// global event. Goal: the phase under 1 s. Reports validevent calls and
// generator draws per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "events/engine/global.h"
#include "events/engine/keys.h"
#include "events/engine/random.h"
#include "events/engine/valid.h"
#include "mods/core/builtindata.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/calendar.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/event.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "bench/ringworld.h"

namespace {

// Times the event engine on one world that both benchmarks share. The builder seeds the generator,
// draws provinces and units from it, then fills the event table with scripted rows, world event
// rows and an end row. One benchmark turns the growth of validcalls and of the generator's state
// across rle into rates, the other repeats cleargec and globalevent. The world is built once, so a
// pass starts from what the last one left.
constexpr int PROVS = 1500;
constexpr int NATIONS = 40;
constexpr int UNITS = 20000;
constexpr int ROWS = 1300;

void eventworld()
{
    static bool built = false;
    if (built) return;
    built = true;
    debuglevel = 0;
    loadbuiltindata();
    clearworld(1);
    // Seeded before the first draw below, so that owners, populations and unit places repeat from
    // run to run.
    setgamernd(1300);
    ringplane(PROVS, true);
    for (int l = 1; l <= PROVS; l++) {
        land[l].population = int16_t(100 + rndn(3000));
        land[l].owner = land[l].fortowner = int16_t(5 + rndn(NATIONS));
        land[l].domnation = -1;
    }
    const int types = monendrow() - 1;
    for (int u = 0; u < UNITS; u++) {
        unitrec &r = unit[u];
        clearunit(u);
        r.mnr = int16_t(1 + rndn(types > 1 ? types : 1));
        r.hp = 10;
        r.lnr = int16_t(1 + rndn(PROVS));
        r.owner = int16_t(5 + rndn(NATIONS));
    }
    highestunit = UNITS - 1;
    for (int n = 5; n < 5 + NATIONS; n++) {
        kingdom[n].controller = 1;
        kingdom[n].nationnr = int16_t(n);
        kingdom[n].god = -1;
        // PROVS / NATIONS is 37 in whole numbers, so capitals run from 1 for nation 5 to 1 + 39 *
        // 37 = 1444 for nation 44, inside the map.
        kingdom[n].capital = int16_t(1 + (n - 5) * (PROVS / NATIONS));
    }
    resetevents();
    event[0].rarity = -9;
    for (int e = 1; e <= ROWS; e++) {
        eventrec &r = event[e];
        std::memset(&r, 0, sizeof r);
        std::strcpy(r.text, "A scripted step of a story.");
        r.rarity = 0;
        // The row number picks the first requirement: row 3 asks for code 1003, row 4 for turn 500
        // while turn is set to 20 below, row 5 for a lab.
        switch (e % 3) {
        case 0: addevtreq(e, rk::code, 1000 + e); break;
        case 1: addevtreq(e, rk::turn, 500); break;
        default: addevtreq(e, rk::lab, 1); break;
        }
        addevtreq(e, rk::minpop, 200);
        addevteff(e, ef::gold, 100);
    }
    for (int e = ROWS + 1; e <= ROWS + 20; e++) {
        std::memset(&event[e], 0, sizeof event[e]);
        std::strcpy(event[e].text, "A world event.");
        event[e].rarity = int8_t(11 + e % 5);
        addevteff(e, ef::worldunrest, 5);
    }
    event[ROWS + 21].rarity = evtrare_end;
    turn = 20;
}

long long drawsbetween(const gamerndstate &a, const gamerndstate &b)
{
    // A step of i counts one draw, a step of s 500 and 4129 of x 15000: gaps of 4129, 2 and 3 give
    // 15000 + 1000 + 3 = 16003.
    return (long long)((b.x - a.x) / 4129u) * 15000 + (long long)(b.s - a.s) * 500 + (b.i - a.i);
}

void BM_RandomEventsPhase(benchmark::State &state)
{
    eventworld();
    long long calls = 0, draws = 0;
    for (auto _ : state) {
        const long long c0 = validcalls;
        const gamerndstate g0 = gamernd;
        rle();
        calls += validcalls - c0;
        draws += drawsbetween(g0, gamernd);
    }
    state.counters["validevent"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate);
    state.counters["draws"] = benchmark::Counter(double(draws), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomEventsPhase)->Unit(benchmark::kMillisecond);

void BM_GlobalEventScheduling(benchmark::State &state)
{
    eventworld();
    for (auto _ : state) {
        // Clearing is inside the timed loop, so its cost is part of the figure.
        cleargec();
        globalevent();
    }
}
BENCHMARK(BM_GlobalEventScheduling)->Unit(benchmark::kMillisecond);

}  // namespace
