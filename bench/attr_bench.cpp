// The attribute engine per call: the most-asked queries of the game, for a
// plain soldier and for a commander wearing a full set of items, and the
// province total with its cache off and on.
#include <benchmark/benchmark.h>

#include <cstring>

#include "world/tables/item.h"
#include "runtime/log.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int mnr = 310, lnr = 12;

// 200 soldiers in one province, the first 10 of them commanders wearing
// items in every slot.
void buildarmy()
{
    debuglevel = 0;
    clearworld(1);
    clearmon(mnr);
    setmonname(mnr, "Bench soldier");
    for (int k = 0; k < 20; k++) addmonattr(mnr, ukey(300 + k), k);
    addmonattr(mnr, ukey::mr, 2);
    for (int i = 60; i < 70; i++) {
        clearitem(i);
        for (int k = 0; k < 8; k++) additemattr(i, ukey(400 + k), k);
        additemattr(i, ukey::mr, i - 59);
    }
    for (int u = 0; u < 200; u++) {
        clearunit(u);
        unit[u].mnr = mnr;
        unit[u].hp = 10;
        unit[u].lnr = lnr;
        unit[u].owner = 6;
    }
    highestunit = 199;
    for (int c = 0; c < 10; c++) {
        clearcom(c);
        std::memset(com[c].itemslot, 0, sizeof com[c].itemslot);
        com[c].unr = c * 20;
        unit[c * 20].cnr = c;
        for (int s = 0; s < ITEMSLOTS; s++) com[c].itemslot[s] = int16_t(60 + (s + c) % 10);
    }
    highestcom = 9;
}

void BM_UnitAttrSoldier(benchmark::State &state)
{
    buildarmy();
    const int sum = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(unitattr(1, ukey::mr, sum));
}
BENCHMARK(BM_UnitAttrSoldier)->Arg(0)->Arg(1);

void BM_UnitAttrCommander(benchmark::State &state)
{
    buildarmy();
    const int sum = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(unitattr(20, ukey::mr, sum));
}
BENCHMARK(BM_UnitAttrCommander)->Arg(0)->Arg(1);

void BM_ProvAttr(benchmark::State &state)
{
    buildarmy();
    provattrcache(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(provattr(lnr, -1, ukey::mr, 1));
    provattrcache(0);
}
// 0: every call walks the units; 1: the cache answers after the first.
BENCHMARK(BM_ProvAttr)->Arg(0)->Arg(1);

}  // namespace
