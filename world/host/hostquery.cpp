#include "world/host/hostquery.h"

#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/units/monshape.h"
#include "world/armies/squad.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitstrat.h"

// The true form a shape-shifted unit keeps while it wears another.
constexpr ukey k_trueshape = static_cast<ukey>(404);

// A type whose units never show up in counts of what others can see.
constexpr ukey k_hiddentype = ukey::invisible;

int fd(int nation, int lnr)
{
    if (nation < 0 || lnr < 0)
        return 0;
    fatalif(nation >= MAXNATIONS, "fd bad p");
    fatalif(lnr >= MAXLAND, "fd bad l");
    int str = land[lnr].domstr;
    if (str <= 0)
        return 0;
    int leader = kingdom[nation].nationnr;
    if (leader < 0)
        leader = nation;
    return land[lnr].domnation == leader ? str : -str;
}

// Host orders under which a commander and his squads move unseen.
static bool hiddenorder(int order)
{
    switch (order) {
    case 2: case 34: case 43: case 48: case 58: case 61: case 67: case 68:
    case 72: case 74: case 79: case 81:
        return true;
    default:
        return false;
    }
}

int issneaking(int unr)
{
    if (unr < 0 || unr > highestunit)
        return 0;
    fatalif(unr >= MAXUNITS, "issneaking: bad unr");
    int cnr = u2c(unr);
    if (cnr < 0) {
        // A plain unit hides only with its squad and only when it can.
        if (unit[unr].squad < 0 || getstealth(unr) <= 0)
            return 0;
        cnr = squad2com(unit[unr].squad);
        if (cnr < 0)
            return 0;
    }
    return hiddenorder(com[cnr].hostorder) ? 1 : 0;
}

int mc(int mnr, int lnr, int nation, int hidden, int base)
{
    fatalif(mnr >= 20000, "mc: bad m");
    int want = mnr;
    if (mnr >= 0 && base > 0)
        want = basemonster(mnr);
    int n = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0)
            continue;
        if (lnr == -2) {
            if (r.lnr < 1)
                continue;
        } else if (lnr != -1 && r.lnr != lnr) {
            continue;
        }
        if (nation >= 0 && r.owner != nation)
            continue;
        if (mnr >= 0) {
            bool match;
            if (base > 0) {
                match = basemonster(r.mnr) == want;
                if (!match && base == 2) {
                    int shape = (int)getunitfx(u, k_trueshape);
                    match = shape > 0 && basemonster(shape) == want;
                }
            } else {
                match = r.mnr == mnr;
            }
            if (!match)
                continue;
        }
        if (hidden == 0) {
            if (r.mnr >= 0 && monattr(r.mnr, k_hiddentype) > 0)
                continue;
            if (issneaking(u))
                continue;
        }
        n++;
    }
    return n;
}
