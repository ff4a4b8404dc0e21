// The order rules the host step and the computer players run per commander:
// checking a commander's current order, asking whether it may be reset,
// resetting every order of one kind, and the army's reach this month. All
// are plain walks over the world's tables; none allocates.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "orders/orderok.h"
#include "orders/rho.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/orders/orderrules.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace {

constexpr int NCOMS = 20000;
constexpr int NLANDS = 600;

// 600 provinces in a ring, each with a fort, laboratory and temple of one
// of 20 nations that know the whole map, and 20000 commanders spread over
// them with a mix of orders.
void orderworld()
{
    clearworld(1);
    highestplane = 0;
    plane[0].first = 1;
    plane[0].last = NLANDS;
    highestland = NLANDS;
    for (int l = 1; l <= NLANDS; l++) {
        landrec &r = land[l];
        r.owner = static_cast<int16_t>(5 + l % 20);
        r.fortowner = r.owner;
        r.fortnr = 1;
        r.lab = 1;
        r.temple = 1;
        for (int n = 5; n < 25; n++) r.knows[n] = 1;
        landmap[l].nbr[0] = static_cast<int16_t>(l % NLANDS + 1);
        landmap[l].nbr[1] = static_cast<int16_t>((l + NLANDS - 2) % NLANDS + 1);
    }
    for (int k = 5; k < 25; k++) kingdom[k].controller = 1;
    constexpr int codes[] = {ho_defend, ho_patrol, ho_research, ho_move, ho_preach, ho_search,
                             ho_pearls, ho_buildlab};
    for (int c = 0; c < NCOMS; c++) {
        unitrec &u = unit[c];
        u.mnr = static_cast<int16_t>(20 + c % 50);
        u.hp = 10;
        u.lnr = static_cast<int16_t>(1 + c % NLANDS);
        u.owner = land[u.lnr].owner;
        u.master = -1;
        u.squad = -1;
        u.cnr = c;
        comrec &m = com[c];
        m.unr = c;
        m.path[c % 9] = 1;
        m.hostorder = static_cast<uint8_t>(codes[c % 8]);
        m.orderarg[0] = m.hostorder == ho_move ? u.lnr % NLANDS + 1 : 0;
    }
    highestunit = NCOMS - 1;
    highestcom = NCOMS - 1;
}

void BM_OrderOkCurrent(benchmark::State &state)
{
    orderworld();
    int c = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(orderok(c, -1));
        c = (c + 1) % NCOMS;
    }
}
BENCHMARK(BM_OrderOkCurrent)->Unit(benchmark::kNanosecond);

void BM_CanRho(benchmark::State &state)
{
    orderworld();
    int c = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(canrho(c));
        c = (c + 1) % NCOMS;
    }
}
BENCHMARK(BM_CanRho)->Unit(benchmark::kNanosecond);

// One call resets every Patrol order of the world (and finds none after
// the first); the time is that of the walk over 20000 commanders.
void BM_RhoFilter(benchmark::State &state)
{
    orderworld();
    for (auto _ : state) {
        benchmark::DoNotOptimize(rhofilter(-1, -1, ho_patrol, 0));
        clearrhostack();
    }
}
BENCHMARK(BM_RhoFilter)->Unit(benchmark::kMicrosecond);

void BM_MapMove(benchmark::State &state)
{
    orderworld();
    int c = 0;
    for (auto _ : state) {
        const int u = com[c].unr;
        benchmark::DoNotOptimize(mapmove(c, unit[u].lnr % NLANDS + 1, 0));
        c = (c + 1) % 1000;
    }
}
BENCHMARK(BM_MapMove)->Unit(benchmark::kMicrosecond);

}  // namespace
