#include "world/armies/mercband.h"

#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/tables/worldrecs.h"
#include "world/armies/moveflags.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

// The band record keeps the employer and the months left in its term words.
// A band can go to a province only where its boss lives and its army is
// carried: under water at sea, on land ashore.
int mercok(int band, int lnr)
{
    fatalif(band < 0 || band >= MAXMERC, "mercok: bad band");
    mercrec &m = merc[band];
    if (m.boss < 0) return 0;
    const int u = m.boss < MAXCOMS ? com[m.boss].unr : -1;
    fatalif(u >= MAXUNITS, "mercok: bad u");
    if (u < 0 || unit[u].hp <= 0) {
        mess("*** Warning: merc commander dead\n");
        m.boss = -1;
        return 0;
    }
    if (lnr < 1 || lnr > highestland || lnr >= MAXLAND) return 1;
    if (issea(lnr)) return swimkind(u) == 2 && watermove(m.boss, 0) == 1 ? 1 : 0;
    return canliveonland(u) && landmove(m.boss, 0) == 1 ? 1 : 0;
}

int mercemployer(int band)
{
    fatalif(band < 0 || band >= MAXMERC, "mercemployer: bad band");
    return merc[band].mterm[0];
}

int mercmonthsleft(int band)
{
    fatalif(band < 0 || band >= MAXMERC, "mercmonthsleft: bad band");
    return merc[band].mterm2[0];
}
