// The commander the unit box benchmarks show: nation 5's, of a type that
// gives 40 abilities, wearing 10 items, with 1000 units in the selection.
#pragma once

#include <cstdio>

#include "mods/core/builtindata.h"
#include "mods/core/tableops.h"
#include "runtime/exit.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace unitboxbench {

constexpr int MNR = 4995;
inline int sel[1001];

// A plain unit of the type at home in province 1 with nation 5, in no
// squad and led by nobody.
inline void plainunit(int u, int mnr)
{
    clearunit(u);
    unit[u].mnr = mnr;
    unit[u].hp = 10;
    unit[u].lnr = 1;
    unit[u].owner = 5;
    unit[u].master = -1;
    unit[u].squad = -1;
    unit[u].cnr = -1;
}

// A commander of nation 5 whose type gives 40 abilities, wearing 10 items,
// and 1000 units in the selection.
inline void makecommander()
{
    static bool made = false;
    if (made) return;
    made = true;
    loadbuiltindata();
    nocrashbox = 1;
    clearmon(MNR);
    setmonname(MNR, "Bench Warden");
    setmonstats(MNR, monstats{});
    static constexpr int keys[40] = {1065, 1067, 1068, 1069, 105, 605, 646, 327, 103, 199, 198, 201, 200, 202,
                                     261,  689,  698,  186,  321, 271, 601, 1064, 206, 222, 125, 131, 211, 112,
                                     307,  309,  298,  224,  106, 306, 1123, 104, 231, 232, 233, 234};
    for (int i = 0; i < 40; i++) monster[MNR].attr[i] = {keys[i], 3};
    for (int u = 0; u < 1001; u++) {
        plainunit(u, MNR);
        sel[u] = u;
    }
    highestunit = 1000;
    sel[1000] = -1;
    clearcom(0);
    com[0].unr = 0;
    unit[0].cnr = 0;
    std::snprintf(com[0].name, sizeof com[0].name, "%s", "Orvane");
    for (int s = 0; s < 10; s++) com[0].itemslot[s] = static_cast<int16_t>(1 + s);
    highestcom = 0;
}

}  // namespace unitboxbench
