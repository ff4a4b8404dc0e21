#include "ai/comstr.h"

#include "runtime/exit.h"
#include "world/armies/aivalues.h"
#include "world/armies/squad.h"
#include "world/host/hostquery.h"
#include "world/units/unit.h"

// Until the computer players weigh their armies themselves, an army is the
// sum of the plain unit strengths of the commander and the units he leads.
int comstr(int cnr)
{
    if (cnr < 0 || cnr > highestcom) return 0;
    fatalif(cnr >= MAXCOMS, "comstr: bad cnr");
    const int cu = com[cnr].unr;
    if (cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0) return 0;
    int sum = unitstr(cu);
    bool leads = false;
    for (int s = 0; s < COMSQUADS; s++)
        if (com[cnr].squad[s] >= 0) leads = true;
    if (!leads) return sum;
    const int lnr = unit[cu].lnr;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].lnr == lnr && unitinarmy(u, cnr)) sum += unitstr(u);
    return sum;
}

int armystrength(int nation, int lnr)
{
    int sum = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.lnr == lnr && r.owner == nation && !issneaking(u)) sum += unitstr(u);
    }
    return sum;
}
