/*
 * Gives a commander of a controller 2 nation at most one dedication flag on his unit. Researcher
 * is rolled first; a failed roll falls through to templer, then searcher. Those two also need a
 * minimum turn and a nation whose marks lack that dedication.
 */
#include "ai/aiservices.h"

#include <algorithm>

#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

void ai_dedicate(int c)
{
    if (c < 0 || c >= MAXCOMS) return;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return;
    const int n = unit[u].owner;
    if (n < 0 || n >= MAXNATIONS || kingdom[n].controller != 2) return;
    const uint64_t marks = getkinben(n);
    const bool templer = !(marks & ded_templer) && turn >= 24;
    const bool searcher = !(marks & ded_searcher) && turn >= 12;
    if (comresearch(c, 0) > 1) {
        const int rb = static_cast<int>(getitemfx(c, K(121), 1));
        // With rb 5 the chance is 50 percent; from rb 14 on, 3 * 14 + 35 = 77 is cut to 75.
        if (rndn(100) < std::min(75, 3 * rb + 35)) {
            unit[u].flags |= ded_researcher;
            dbg("dedicated researcher: %s\n", com[c].name);
            return;
        }
    }
    if (templer && compriestlevel(c) != 0 && rndn(100) < 30) {
        unit[u].flags |= ded_templer;
        dbg("dedicated templer: %s\n", com[c].name);
        return;
    }
    if (searcher && magicuser(c) >= 3 && rndn(100) < 30) {
        unit[u].flags |= ded_searcher;
        dbg("dedicated searcher: %s\n", com[c].name);
    }
}
