// Rebuilding every nation's spellbook: the host step does it for all 500
// nations after research, every turn.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "magic/spells/spellbook.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/tables/reset.h"

namespace {

// A table the size of a full game's: 1200 spells over every school, level
// and path, some national and some priest spells, and nations whose
// research spreads over the levels.
void setupspells()
{
    debuglevel = 0;
    clearworld(1);
    resetspells();
    constexpr int rows = 1200;
    for (int i = 1; i <= rows; i++) {
        clearspell(i);
        char name[36];
        std::snprintf(name, sizeof name, "Bench spell %d", i);
        setspellname(i, name);
        spellrec &s = spell[i];
        s.school = int16_t(i % 8);
        s.reslevel = int16_t(i % 10);
        s.path[0] = int8_t(s.school == 7 ? 9 : i % 9);
        s.pathlevel[0] = int8_t(1 + i % 4);
        s.effect = i % 3 ? 2 : 10020;
        if (i % 17 == 0) setspellattr(i, static_cast<ukey>(278), 5 + i % 200, 0);
        if (i % 23 == 0) setspellattr(i, static_cast<ukey>(279), 5 + i % 300, 0);
        if (i % 41 == 0) {
            s.school = -2;
            s.reslevel = int16_t(5 + i % 120);
        }
    }
    setspellend(rows + 1);
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdom[n].controller = n >= 5 && n < 60 ? 1 : 0;
        kingdom[n].nationnr = int16_t(n);
        for (int sch = 0; sch < NSCHOOLS; sch++) spellstuff[n].reslevel[sch] = int16_t((n + sch) % 10);
        kingdom[n].pathbyte[n % 9] = uint8_t(n % 7);
    }
}

void BM_RebuildEverySpellbook(benchmark::State &state)
{
    setupspells();
    for (auto _ : state) {
        for (int n = 0; n < MAXNATIONS; n++) updspellbook(n);
        benchmark::DoNotOptimize(spellbook[MAXNATIONS - 1][0]);
    }
    state.SetItemsProcessed(state.iterations() * MAXNATIONS);
}
BENCHMARK(BM_RebuildEverySpellbook)->Unit(benchmark::kMillisecond);

}  // namespace
