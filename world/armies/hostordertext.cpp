#include <cstdio>

#include "world/tables/itemnames.h"
#include "world/tables/spellnames.h"
#include "runtime/exit.h"
#include "world/nations/disciple.h"
#include "world/provinces/fortnames.h"
#include "world/armies/hostorder.h"
#include "world/provinces/land.h"
#include "world/provinces/landname.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr int ringsize = 4;
char ring[ringsize][256];
int ringpos = 0;

// The attribute that turns slave raids into mobilising the heathens.
constexpr ukey heathenkey = static_cast<ukey>(686);

int isprovince(int lnr)
{
    return lnr >= 1 && lnr < MAXLAND;
}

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

}  // namespace

const char *hostordertext(int cnr)
{
    if (cnr < 0) return "";
    fatalif(cnr >= MAXCOMS, "hostordertext: bad cnr");
    const comrec &c = com[cnr];
    int unr = c.unr;
    if (unr < 0 || unr >= MAXUNITS) return "";
    const unitrec &u = unit[unr];

    hostorderfacts f;
    f.order = c.hostorder;
    for (int i = 0; i < 5; i++) f.arg[i] = c.orderarg[i];
    f.lnr = u.lnr;
    int nation = u.owner;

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
    default:
        break;
    }

    char *buf = ring[ringpos];
    ringpos = (ringpos + 1) % ringsize;
    hostorderformat(f, buf, sizeof ring[0]);
    return buf;
}
