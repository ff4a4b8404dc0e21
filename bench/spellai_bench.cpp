// The battle AI weighing one spell over a crowded field: every unit scored,
// as the whole-field spells are, once per choice. The counts of enemy
// archers and mages behind the benefit scores are cached, so a choice costs
// one pass of counting, not one per unit.
#include <benchmark/benchmark.h>

#include "world/battle/battlefield.h"
#include "world/tables/spell.h"
#include "battle/magic/spellscore.h"
#include "runtime/log.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

constexpr int LAND = 5, MON = 30, SPL = 300, CNR = 1;
constexpr int SIDE = 400;  // units per nation

int place(int unr, int nation, int x, int y)
{
    clearunit(unr);
    unitrec &u = unit[unr];
    u.mnr = MON;
    u.hp = 20;
    u.lnr = LAND;
    u.owner = int16_t(nation);
    u.squad = u.master = u.cnr = -1;
    for (int32_t &m : u.mount) m = -1;
    u.batx = x;
    u.baty = y;
    int i = 0;
    while (i < BFSQUNITS && battlefield.unit[x][y][i] >= 0) i++;
    if (i < BFSQUNITS) battlefield.unit[x][y][i] = unr;
    if (unr > highestunit) highestunit = unr;
    return unr;
}

// Two armies of 400 on a 40 x 20 field, the first led by a Water mage.
void setupfield()
{
    debuglevel = 0;
    clearworld(1);
    clearbattleglobals();
    batland = LAND;
    battlefield.width = 40;
    battlefield.height = 20;
    for (int x = 0; x < BFMAX; x++)
        for (int y = 0; y < BFMAX; y++)
            for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
    monstats s;
    s.hp = 20;
    clearmon(MON);
    setmonname(MON, "Bench soldier");
    setmonstats(MON, s);
    for (int i = 0; i < 2 * SIDE; i++) {
        const int side = i / SIDE, k = i % SIDE;
        place(i, 10 + side, side * 20 + k % 20, (k / 20) % 20);
    }
    clearcom(CNR);
    com[CNR].unr = 0;
    com[CNR].path[2] = 3;
    unit[0].cnr = CNR;
    if (highestcom < CNR) highestcom = CNR;
    clearspell(SPL);
    setspellname(SPL, "Bench shield");
    spellrec &r = spell[SPL];
    r.path[0] = 2;
    r.path[1] = -1;
    r.pathlevel[0] = 1;
    r.aoe = 666;
    r.effect = 10;
    r.damage = int64_t(1) << 3 | int64_t(1) << 12 | int64_t(1) << 26;  // missiles, cold, mages
}

void BM_ScoreWholeFieldBenefit(benchmark::State &state)
{
    setupfield();
    for (auto _ : state) {
        resetspellaicache();
        int64_t sum = 0;
        for (int u = 0; u < 2 * SIDE; u++) sum += spellunitscore(CNR, SPL, u, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * SIDE);
}

}  // namespace

BENCHMARK(BM_ScoreWholeFieldBenefit);
