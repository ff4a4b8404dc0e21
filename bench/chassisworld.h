// The game's own data with one nation given many chassis to choose its god
// from, for the benchmarks of the pretender's screens: further monsters of
// the data become chassis of the nation (a path cost and a place on its
// list of gods) until it has the number asked.
#pragma once

#include "mods/core/builtindata.h"
#include "newgame/pretender/design.h"
#include "runtime/log.h"
#include "world/nations/nation.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"

namespace chassisworld {

constexpr ukey mk_pathcost = static_cast<ukey>(243);

// How many monsters the nation may take as its god.
inline int countchassis(int nat)
{
    int k = 0;
    for (int m = 1; m <= lastmonster && m < monstercap; m++) k += godchassisok(nat, m, 0);
    return k;
}

// Loads the data once and adds chassis to nat until it has want of them.
inline void prepare(int nat, int want)
{
    static bool made = false;
    if (made) return;
    debuglevel = 0;
    loadbuiltindata();
    nationrec &r = nation[nat];
    int k = 0;
    while (k < NATGODS - 1 && r.god[k] != 0) k++;
    for (int m = 1; m <= lastmonster && m < monstercap && k < NATGODS - 1 && countchassis(nat) < want; m++) {
        if (godchassisok(nat, m, 0) || !monster[m].name[0] || monster[m].hp <= 0) continue;
        setmonattr(m, mk_pathcost, 40);
        r.god[k++] = m;
        r.god[k] = 0;
    }
    made = true;
}

}  // namespace chassisworld
