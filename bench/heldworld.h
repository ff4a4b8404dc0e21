// A nation holding 500 of 1500 provinces for the overview benchmarks, each
// province with two known sites and a site search, and 600 commanders and
// 20000 troops among them.
#pragma once

#include <cstdio>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/units/unit.h"

namespace heldworld {

// Builds the same world from fixed formulas, with no random draws. makeworld clears the old world,
// sets up two monster types and the nation, marks provinces as held and known, then places
// commanders and troops in the held ones. Units and commanders refer to each other by index, and
// the highest indices are set last to match what was filled.
constexpr int nat = 8;
constexpr int lands = 1500, held = 500;
constexpr int coms = 600, troops = 20000;
constexpr int captype = 2400, soldiertype = 2401;

// Made anew at each benchmark's start: others before it reset the world.
inline void makeworld()
{
    debuglevel = 0;
    nocrashbox = 1;
    clearworld(1);
    highestland = lands;
    for (int m : {captype, soldiertype}) {
        clearmon(m);
        setmonname(m, m == captype ? "Bench Captain" : "Bench Soldier");
        setmonstats(m, monstats{});
    }
    kingdom[nat].controller = 1;
    kingdom[nat].nationnr = nat;
    for (int l = 1; l <= lands; l++) {
        landrec &r = land[l];
        std::snprintf(r.name, sizeof r.name, "Benchfield %d", l);
        // Every third province is held, which gives lands / 3 = 500, the value of held; the two
        // constants must change together.
        const bool ours = l % 3 == 0;
        r.owner = r.fortowner = static_cast<int16_t>(ours ? nat : 0);
        r.knows[nat] = 1;
        r.population = 2000;
        if (!ours) continue;
        for (int s = 0; s < 2; s++) {
            // Two neighbouring numbers within 1 to 300: province 3 gets sites 4 and 5, province
            // 300 gets 1 and 2.
            r.sites[s] = static_cast<int16_t>(1 + (l + s) % 300);
            r.siteknown[nat][s] = 1;
        }
        r.searched[nat][l % 9] = 3;
    }
    for (int c = 0; c < coms; c++) {
        const int u = c;
        unit[u] = unitrec{};
        unit[u].mnr = captype, unit[u].hp = 10, unit[u].owner = nat;
        // Lands on multiples of 3 only, so always in a held province: commander 499 is in 1500 and
        // commander 500 is back in 3.
        unit[u].lnr = static_cast<int16_t>(3 * (1 + c % held));
        unit[u].squad = -1, unit[u].master = -1, unit[u].cnr = c;
        com[c] = comrec{};
        com[c].unr = u;
        std::snprintf(com[c].name, sizeof com[c].name, "Captain %d", c);
        for (int32_t &s : com[c].squad) s = -1;
        com[c].path[c % 9] = 1;
    }
    for (int k = 0; k < troops; k++) {
        // Troops follow the commanders in the unit table, from 600 to 20599, so the commanders'
        // unit numbers stay equal to their own; each held province gets 40 troops.
        const int u = coms + k;
        unit[u] = unitrec{};
        unit[u].mnr = soldiertype, unit[u].hp = 10, unit[u].owner = nat;
        unit[u].lnr = static_cast<int16_t>(3 * (1 + k % held));
        unit[u].squad = -1, unit[u].master = -1, unit[u].cnr = -1;
    }
    highestcom = coms - 1;
    highestunit = coms + troops - 1;
}

}  // namespace heldworld
