// Home of least behaviour until game creation's own gang helpers land: the
// gang is made as popgang makes it and then marked temporary.
#include "newgame/tempgang.h"

#include "battle/units/create.h"
#include "newgame/gangs.h"
#include "world/units/unit.h"

int poptempgang(int unittype, int comtype, int count, int nation, int lnr, int mark)
{
    const uint8_t m = static_cast<uint8_t>(mark);
    if (comtype == -1) {
        for (int i = 0; i < count && unittype >= 1; i++) {
            const int u = newunits(unittype, nation, 1, lnr, -1);
            if (u >= 0) unit[u].batstate = m;
        }
        return -1;
    }
    const int c = popgang(unittype, comtype, count, nation, lnr);
    if (c < 0) return -1;
    unit[com[c].unr].batstate = m;
    const int sq = com[c].squad[0];
    if (sq >= 0)
        for (int v = 0; v <= highestunit && v < MAXUNITS; v++)
            if (unit[v].squad == sq && unit[v].hp > 0) unit[v].batstate = m;
    return c;
}
