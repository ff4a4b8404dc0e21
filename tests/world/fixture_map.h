// A small world map for the movement tests: eleven provinces of plain,
// forest, highland, sea and river country held by two nations, with a road,
// a mountain pass, a river and a coast.
//
//      9 (sea)
//      |
//  10 ~ 1 --- 2 --- 3 --- 4        nation A holds 1, 2, 5..11; B holds 3, 4
//  |    |  \  |
//  6 == 5   11 7 ^ 8
//
// ~ river (freezing water), == road, ^ mountain pass; 11 links 1 and 3.
#pragma once

#include <initializer_list>
#include <utility>

#include "world/magic/enchquery.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/nations/nation.h"
#include "world/tables/reset.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

#include "fixture_common.h"

namespace mapfx {

constexpr int nat_a = 5;
constexpr int nat_b = 6;

inline void link(int a, int b, int flag = 0)
{
    fxcommon::linkprovs(a, b, flag);
}

inline void prov(int l, uint64_t terrain, int owner)
{
    landmaprec &m = landmap[l];
    for (int i = 0; i < MAXNBR; i++) {
        m.nbr[i] = 0;
        m.nbrflag[i] = 0;
    }
    m.terrain = terrain;
    land[l].owner = static_cast<int16_t>(owner);
    land[l].fortowner = static_cast<int16_t>(owner);
    for (int s = 0; s < NSCALES; s++) land[l].scale[s] = 0;
}

// Every province's heat-cold scale at once.
inline void setcold(int v)
{
    for (int l = 1; l <= highestland; l++) land[l].scale[sc_cold] = static_cast<int8_t>(v);
    clearallscales();
}

inline void setcold(int l, int v)
{
    land[l].scale[sc_cold] = static_cast<int8_t>(v);
    clearallscales();
}

inline void nations()
{
    for (int n : {nat_a, nat_b}) {
        kingdom[n].controller = 1;
        kingdom[n].nationnr = static_cast<int16_t>(n);
    }
}

// The world must have been cleared once before (clearworld).
inline void buildmap()
{
    turn = 0;  // a month without seasonal change of the cold scale
    highestland = 11;
    const uint64_t plain = 0;
    prov(1, plain, nat_a);
    prov(2, plain, nat_a);
    prov(3, plain, nat_b);
    prov(4, plain, nat_b);
    prov(5, tmask(tb_forest), nat_a);
    prov(6, tmask(tb_forest), nat_a);
    prov(7, tmask(tb_highlands), nat_a);
    prov(8, tmask(tb_highlands), nat_a);
    prov(9, tmask(tb_sea), nat_a);
    prov(10, plain, nat_a);
    prov(11, plain, nat_a);
    link(1, 2);
    link(2, 3);
    link(3, 4);
    link(1, 5);
    link(5, 6, bf_road);
    link(2, 7);
    link(7, 8, bf_pass);
    link(1, 9);
    link(1, 10, bf_river);
    link(6, 10);
    link(1, 11);
    link(11, 3);
    nations();
    setcold(0);
}

} // namespace mapfx
