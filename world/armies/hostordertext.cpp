/*
 * Builds the display text of a commander's order in three steps. The order, its arguments and the
 * unit's province are copied into a hostorderfacts, the switch then looks up only what that
 * order's wording depends on, and hostorderformat writes the text, which fixtext2 reworks in the
 * same buffer. Orders without a case keep the struct's default facts.
 */
#include <cstdio>

#include "runtime/english.h"
#include "runtime/exit.h"
#include "world/armies/hostorder.h"
#include "world/nations/disciple.h"
#include "world/nations/kingdom.h"
#include "world/nations/nationteams.h"
#include "world/provinces/fortnames.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/tables/itemnames.h"
#include "world/tables/spellnames.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

// The attribute that turns slave raids into mobilising the heathens.
constexpr ukey heathenkey = static_cast<ukey>(686);
constexpr ukey voidsanitykey = static_cast<ukey>(277);
// The nations whose void-touched pretender lends his name to the cult rite,
// in the order they are asked.
constexpr int riteleadernations[] = {127, 89, 44};

int isprovince(int lnr)
{
    return lnr >= 1 && lnr < MAXLAND;
}

// The sign of fortbuild picks the case: negative sets only fortbad, positive names the fort in
// progress, and zero names the type this nation would build here with its full build time. A build
// time of 5 with progress 2 leaves 3 months.
void fortfacts(hostorderfacts &f, int nation)
{
    if (!isprovince(f.lnr)) return;
    const landrec &l = land[f.lnr];
    if (l.fortbuild < 0) {
        f.fortbad = 1;
        return;
    }
    if (l.fortbuild > 0) {
        f.fort = fortname(l.fortbuild);
        f.fortmonths = fortbuildtime(l.fortbuild) - l.fortprogress;
        return;
    }
    int type = nationforttype(nation, f.lnr);
    f.fort = fortname(type);
    f.fortmonths = fortbuildtime(type);
}

// The pretender who names a cult rite step beyond the known ones, or null.
const char *riteleader()
{
    for (int n : riteleadernations) {
        // The first nation in the list that is in play decides alone. If its god is missing or
        // lacks the attribute the answer is null, and later nations are not asked.
        if (!ishumanorai(n)) continue;
        const int g = kingdom[n].god;
        if (g < 0 || g >= MAXCOMS || com[g].unr < 0) return nullptr;
        if (getitemfx(g, voidsanitykey, 1) > 0) return com[g].name;
        return nullptr;
    }
    return nullptr;
}

}  // namespace

char *hostordertext(int cnr, char *buf)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "hostordertext: bad cnr");
    const comrec &c = com[cnr];
    const int unr = c.unr;
    fatalif(unr < 0 || unr >= MAXUNITS, "hostordertext: bad unr");
    const unitrec &u = unit[unr];

    hostorderfacts f;
    f.order = c.hostorder;
    for (int i = 0; i < 5; i++) f.arg[i] = c.orderarg[i];
    f.lnr = u.lnr;
    const int nation = u.owner;

    switch (f.order) {
    case ho_defend:
        if (isprovince(f.lnr)) {
            const landrec &l = land[f.lnr];
            f.siege = l.owner == nation && l.fortowner != nation;
        }
        break;
    case ho_ritual:
    case ho_monthlyritual:
        // Checked before the spell table is read.
        bugcheck(f.arg[0] < 1 || f.arg[0] > 7999, "hot: bad spell");
        f.spell = spellname(f.arg[0]);
        f.spellfx = spelleffect(f.arg[0]);
        // An argument that is no province leaves target as the empty string, so landname gets only
        // numbers on the map.
        if (isprovince(f.arg[2])) f.target = landname(f.arg[2], nation, 1);
        break;
    case ho_forge:
    case ho_monthlyforge:
        f.item = itemname(f.arg[0]);
        break;
    case ho_callgod:
        f.disciple = isdisciple(f.arg[0]);
        break;
    case ho_buildfort:
        fortfacts(f, nation);
        break;
    case ho_slaves:
        f.heathens = unitattr(unr, heathenkey, 1) > 0;
        break;
    case ho_cultrite:
        // Steps 0 to 7 skip the lookup and leave riteleader null; a step of 8 or -1 asks for it.
        if (f.arg[0] < 0 || f.arg[0] > 7) f.riteleader = riteleader();
        break;
    default:
        break;
    }

    hostorderformat(f, buf, HOSTORDERTEXTLEN);
    fixtext2(buf, 0);
    return buf;
}
