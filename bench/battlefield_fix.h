// The field both battle benchmarks fight on: an empty world at a fixed seed
// with one plain province held by the defender, both sides played by the
// computer, and squads of ten led by one commander each.
#pragma once

#include <cstring>

#include "battle/engine/batrun.h"
#include "battle/units/commander.h"
#include "battle/units/create.h"
#include "battle/view/encmap.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/battle/battlefield.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace benchfield {

constexpr int LAND = 5, ATT = 10, DEF = 11;

// The empty world and the province, before the armies come.
inline void clear(int seed)
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
    seamfix(seed);
    setgamernd(seed);
    for (int n : {ATT, DEF}) kingdom[n].controller = 2;
    std::strcpy(land[LAND].name, "Benchland");
    land[LAND].owner = land[LAND].fortowner = DEF;
    landmap[LAND].terrain = 0;
    landmap[LAND].mapint = 77;
    if (highestland < LAND) highestland = LAND;
    batmapenc[0] = 0;
}

// troops of one type in squads of up to ten, each under a commander of the
// captain's type with the squads' battle order (1 attack, 2 fire).
inline void squads(int captain, int troop, int nation, int troops, int order)
{
    for (int left = troops; left > 0; left -= 10) {
        const int c = newcom(captain, nation, LAND);
        if (c < 0) fatal("battle bench: no commander");
        const int sq = newsquadnr(nation);
        com[c].squad[0] = sq;
        com[c].batorder[0] = order;
        com[c].comorder = 1;
        newunits(troop, nation, left < 10 ? left : 10, LAND, sq);
    }
}

// The battle runs on the caller's thread, its checksums from zero.
inline void ready()
{
    settings.nothread = 1;
    std::memset(battlefield.crctab, 0, sizeof battlefield.crctab);
}

// The whole battle, set up and fought to its end.
inline int fight()
{
    initbtl(LAND, DEF, ATT, 0, 0, 0, -1);
    return dobatl2(DEF, ATT, 0, 1, 0, -1);
}

}  // namespace benchfield
