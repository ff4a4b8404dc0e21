// Emptying a province, and a new capital's people.
#include "units/remove.h"
#include "mods/genconst.h"
#include "newgame/population/population.h"
#include "runtime/exit.h"
#include "runtime/rng.h"
#include "world/battle/battlefield.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"

namespace {

// The scratch province of battles in special places takes its dominion,
// fort, defence and ground from each battle; emptied, it keeps none of them.
void clearscratch()
{
    landrec &l = land[0];
    l.domnation = -1;
    l.domstr = 0;
    l.fortnr = 0;
    l.pd = 0;
    for (int8_t &s : l.scale) s = 0;
    landmap[0].terrain = 0;
}

void emptyland(int lnr, bool death, const char *overflow)
{
    if (lnr < 0) return;
    fatalif(highestunit >= MAXUNITS, overflow);
    // A death here is no battle anyone watches: no battle sounds.
    const int watched = batview_open;
    batview_open = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].hp <= 0 || unit[u].lnr != lnr) continue;
        if (death) killunit(u);
        else removegroup(u);
    }
    batview_open = watched;
    if (lnr == 0) clearscratch();
}

}  // namespace

void killand(int lnr)
{
    emptyland(lnr, true, "killand: unit overflow");
}

void purgeland(int lnr)
{
    emptyland(lnr, false, "purgeland: unit overflow");
}

void capitalpop(int lnr)
{
    fatalif(lnr < 0 || lnr >= MAXLAND, "capitalpop: bad lnr");
    landrec &l = land[lnr];
    l.population = static_cast<int16_t>(dn(100) + capitalconst - 50);
    l.lval2 = static_cast<int16_t>(dn(10) + 2 * startconst - 5);
}
