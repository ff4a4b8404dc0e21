// The mist over a province, the strength of armies on the march and the
// retreat rule of fleeing units.
#include "host/armies/gateways.h"

#include "battle/combat/morale.h"
#include "ai/comstr.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/armies/comlinks.h"
#include "world/armies/armyval.h"
#include "world/armies/hostorder.h"
#include "world/armies/squad.h"
#include "world/magic/enchquery.h"
#include "world/messages/msgstore.h"
#include "world/messages/newmsg.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"
#include "world/units/unitpred.h"

int mistcheck(int cnr, int target)
{
    if (cnr < 0 || cnr > highestcom || target < 1 || target >= MAXLAND) return 0;
    const int cu = com[cnr].unr;
    if (cu < 0 || cu >= MAXUNITS) return 0;
    const int nat = unit[cu].owner;
    if (sameteam(nat, land[target].owner) || unit[cu].hp <= 0) return 0;
    const int e = findench(ench_mist, target, -1);
    if (e < 0) return 0;
    const bool she = isfemale(cu);
    if (!moralecheck(cu, 0)) {
        // Raiders and patrols turned back still pillage or patrol at home:
        // the movement phase gives them those orders once its passes end.
        comrec &k = com[cnr];
        k.orderarg[0] = 0;
        if (k.hostorder != ho_hide && k.hostorder != ho_raid && k.hostorder != ho_movepatrol) k.hostorder = ho_defend;
        int m = newmsg(-1, ench[e].castnation, 1, target);
        if (m >= 0)
            t2msg(m, "An enemy commander, %s, got led astray by the Veil of Perpetual Mists and returned back "
                     "from where he came.", com[cnr].name);
        m = newmsg(-1, nat, 2, cnr);
        if (m >= 0)
            t2msg(m, "%s, got led astray by a thick, strange and frightening mist and was forced to return back. "
                     "Luckily %s did not suffer any casualties.", com[cnr].name, she ? "she" : "he");
        return 1;
    }
    int lost = 0;
    const int lnr = unit[cu].lnr;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (unit[u].lnr != lnr || !unitinarmy(u, cnr)) continue;
        if (moralecheck(u, -4)) continue;
        unit[u].squad = -1;
        lost++;
    }
    if (lost == 0) return 0;
    removeemptysquads();
    const int m = newmsg(-1, nat, 2, cnr);
    if (m >= 0)
        t2msg(m, "%s, marched into a thick, strange and frightening mist. %s endured and passed through it, but "
                 "unfortunatelly %d less brave units got lost on the way. These units probably returned back from "
                 "where they came.", com[cnr].name, she ? "She" : "He", lost);
    return 0;
}

int armystrto(int lnr, int target)
{
    int sum = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const comrec &k = com[c];
        const int o = k.hostorder;
        if (o != ho_move && o != ho_movepatrol && o != ho_raid && o != ho_sneakattack) continue;
        if (k.orderarg[0] != target || k.unr < 0 || k.unr >= MAXUNITS) continue;
        const unitrec &r = unit[k.unr];
        if (r.hp <= 0 || r.lnr != lnr) continue;
        sum += comstr(c);
    }
    return sum;
}

int retreatok(int unr, int origin, int dest)
{
    if (unr < 0 || dest < 1 || dest >= MAXLAND) return 0;
    fatalif(unr >= MAXUNITS, "retreatok: bad unr");
    if (!sameteam(unit[unr].owner, land[dest].owner)) return 0;
    if (issea(dest) ? !unitaquatic(unr) : !canliveonland(unr)) return 0;
    if (origin > 0 && !unitcanstep(unr, origin, dest)) return 0;
    return 1;
}
