// A rich nation for the spending screens' benchmarks: a capital that
// recruits every type its list holds, with both queues full (the month's
// prediction runs over all 260 entries), and an item table whose every row
// is forgeable.
#pragma once

#include <cstdio>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace wealthworld {

constexpr int nat = 8;
constexpr int capital = 5;
constexpr int firsttype = 2400;
constexpr int types = 40;  // a nation's recruit list holds 42 entries with its markers

// Made anew at each benchmark's start: others before it reset the world.
inline void makeworld()
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
    highestland = 20;
    for (int m = firsttype; m < firsttype + types; m++) {
        clearmon(m);
        char name[40];
        std::snprintf(name, sizeof name, "Bench Soldier %d", m - firsttype);
        setmonname(m, name);
        setmonstats(m, monstats{});
        monster[m].gcost = 10 + m % 17;
    }
    landrec &l = land[capital];
    std::snprintf(l.name, sizeof l.name, "Benchhold");
    l.owner = l.fortowner = nat;
    l.fortnr = 1;
    l.lab = l.temple = 1;
    l.population = 20000;
    kingdom[nat].capital = capital;
    kingdom[nat].gold = 100000;
    for (int i = 0; i < types; i++) natreclist[nat][i] = i == types - 10 ? -2 : firsttype + i;
    natreclist[nat][types] = -1;
    l.ncomq = COMQLEN;
    for (int i = 0; i < COMQLEN; i++) l.comq[i] = int16_t(firsttype + types - 9 + i % 9), l.comqval[i] = 50;
    l.nunitq = UNITQLEN;
    for (int i = 0; i < UNITQLEN; i++) l.unitq[i] = int16_t(firsttype + i % 20), l.unitqval[i] = 10;
    // Every item row of the table, forgeable by path and class.
    for (int i = 1; i < MAXITEMS - 1; i++) {
        clearitem(i);
        char name[40];
        std::snprintf(name, sizeof name, "Bench Charm %d", i);
        setitemname(i, name);
        item[i].type = int8_t(1 + i % 9);
        item[i].constlevel = int8_t(i % 5);
        item[i].mainpath = int8_t(i % 9);
        item[i].mainlevel = 1;
        item[i].path2 = -1;
    }
    setitemend(MAXITEMS - 1);
}

}  // namespace wealthworld
