// Small armies made on the spot.
#include "newgame/gangs.h"

#include "battle/units/commander.h"
#include "battle/units/create.h"
#include "battle/units/remove.h"
#include "magic/spells/magicpaths.h"
#include "magic/summon.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/units/unit.h"

int popgang(int unittype, int comtype, int count, int nation, int lnr)
{
    dbg("popgang %d %d %d\n", unittype, comtype, count);
    if (comtype < -1) comtype = getsummonmnr(nation, -1, lnr, comtype, nullptr);
    if (comtype < 1) return -1;
    const int c = newcom(comtype, nation, lnr);
    if (c < 0) return -1;
    if (count >= 1 && unittype >= 1) {
        const int sq = newsquadnr(nation);
        if (sq >= 0) {
            com[c].squad[0] = sq;
            newunits(unittype, nation, count, lnr, sq);
        }
    }
    return c;
}

void killand(int lnr)
{
    fatalif(lnr < 0, "killand: bad lnr");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].lnr == lnr && (unit[u].hp > 0 || unit[u].mnr > 0)) removegroup(u);
}

// Home of least behaviour until game creation's own gifts land: the summon
// code is resolved and the commander made, nothing more.
int popcom(int comtype, int nation, int lnr)
{
    if (comtype < -1) comtype = getsummonmnr(nation, -1, lnr, comtype, nullptr);
    if (comtype < 1) return -1;
    return newcom(comtype, nation, lnr);
}

// Home of least behaviour: the commander gets level gems of his strongest
// path 0..7.
int randcomboost(int cnr, int level)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || level <= 0) return 0;
    int best = -1;
    for (int p = 0; p < 8; p++)
        if (com[cnr].path[p] > 0 && (best < 0 || com[cnr].path[p] > com[cnr].path[best])) best = p;
    if (best < 0) return 0;
    return addcomgems(cnr, best, level, 0);
}
