/*
 * Chooses which horror type appears, by a chance that grows with a province scale and with the
 * marks on the target unit. randhorror turns these into a chance in 1000, then tests upward from
 * lesser to greater to doom, each step needing its own roll. The helpers draw the type and fill in
 * the attack value, where -1 stands for a doom horror.
 */
#include "units/horrors.h"

#include <algorithm>

#include "world/magic/horrorwatch.h"
#include "units/unitfx.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/host/hostquery.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey HORRORMARKS = static_cast<ukey>(261);
constexpr ukey ATTACKDICE = static_cast<ukey>(517);
constexpr int DOOMTRIES = 50;
constexpr int NOWHERE = -2;  // a horror called from nowhere comes at once

int lesser(int *attacks)
{
    const int t = randmonster(0, ukey::horror, 1, 1);
    if (t > 0 && attacks) *attacks = rolldicecode(monattr(t, ATTACKDICE));
    dbg("random lesser horror = %d\n", t);
    return t;
}

int greater(int *attacks)
{
    const int t = randmonster(0, ukey::horror, 2, 2);
    if (t > 0 && attacks) *attacks = rolldicecode(monattr(t, ATTACKDICE));
    dbg("random horror = %d\n", t);
    return t;
}

// A doom horror none of whose kind walks the map; after 50 draws a greater
// horror comes instead.
int doom(int *attacks)
{
    int t = -1;
    // Draws are independent, so one type can come up repeatedly and a free one can be missed. The
    // limit ends the loop when the kinds drawn are all taken.
    for (int i = 0; i < DOOMTRIES; i++) {
        const int d = randmonster(0, ukey::horror, 3, 3);
        if (d < 0) break;
        if (mc(d, -3, -1, 1, 1) == 0) {
            t = d;
            break;
        }
    }
    if (t < 0) return greater(attacks);
    if (attacks) *attacks = -1;
    dbg("random doom horror = %d\n", t);
    return t;
}

}  // namespace

int randhorror(int unr, int lnr, int kind, int *attacks)
{
    if (attacks) *attacks = 0;
    fatalif(unr >= MAXUNITS, "randhorror: bad unr");
    // A unit's own province replaces any negative lnr, NOWHERE included. The nowhere rule
    // therefore applies without a unit, or when the unit itself stands at -2.
    if (lnr < 0 && unr >= 0) lnr = unit[unr].lnr;
    // A scale of 1 gives 5 * 4 = 20, and two marks raise it to 60. Above 500 only a fifth of the
    // excess counts, so 1000 becomes 600.
    int c = lnr >= 0 && lnr < MAXLAND ? 5 * (getscale(lnr, 5) + 3) : 15;
    if (unr >= 0) c += 20 * static_cast<int>(getunitfx(unr, HORRORMARKS));
    if (c > 500) c = 500 + (c - 500) / 5;
    const int m = horrorfactor();
    int doomlimit = 3;
    if (m > 1) {
        // With a factor of 4, a chance of 20 becomes (20 + 2) * 2 = 44, and the doom limit rises
        // from 3 to 4 in 1000.
        c = (c + m / 2) * (m / 2);
        doomlimit = m;
    }
    int t;
    if (kind == -1 && (lnr == NOWHERE || rndn(1000) >= c)) {
        t = lesser(attacks);
    } else if ((kind == -1 || kind == -2) && (lnr == NOWHERE || rndn(1000) >= std::min(c / 10, doomlimit))) {
        t = greater(attacks);
    } else if (kind == -1 || kind == -2 || kind == -3) {
        t = doom(attacks);
    } else {
        t = kind;
    }
    // Needed for a type given by the caller, which has passed through none of the helpers.
    if (t >= 0 && t < monstercap && monattr(t, ukey::horror) == 3 && attacks) *attacks = -1;
    return t;
}
