// The mist over a province, the strength of armies on the march and the
// retreat rule of fleeing units.
#include "host/armies/gateways.h"

#include "battle/combat/morale.h"
#include <vector>

#include "ai/nearland.h"
#include "host/armies/comstats.h"
#include "host/check/bugtrap.h"
#include "scene3d/progress.h"
#include "host/hostbattle.h"
#include "host/provinces/landzero.h"
#include "units/unitfx.h"
#include "battle/magic/magicrules.h"
#include "newgame/gangs.h"
#include "orders/rho.h"
#include "runtime/rng.h"
#include "world/orders/orderrules.h"
#include "world/provinces/sites.h"
#include "world/armies/magesearch.h"
#include "world/tables/attrkeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/unitattr.h"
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

// Handles armies that move or are stopped outside the ordinary march: mist, gateways, automatic
// searches and intercepted raids, plus two questions about marching and retreating. Most of it
// works by rewriting hostorder and orderarg in the commander records, which later phases then
// carry out. preautosearch turns an automatic search into a plain search or move and marks the
// commander's unit; postautosearch reads and clears that mark to decide whether the search goes
// on. interceptraid borrows province 0 as a battlefield and must empty it again.
int mistcheck(int cnr, int target)
{
    if (cnr < 0 || cnr > highestcom || target < 1 || target >= MAXLAND) return 0;
    const int cu = com[cnr].unr;
    if (cu < 0 || cu >= MAXUNITS) return 0;
    const int nat = unit[cu].owner;
    // Land held by the commander's own side is entered freely, whoever cast the mist.
    if (sameteam(nat, land[target].owner) || unit[cu].hp <= 0) return 0;
    const int e = findench(ench_mist, target, -1);
    if (e < 0) return 0;
    const bool she = isfemale(cu);
    // The commander is tested first and alone. If he fails, the whole army turns back and no unit
    // is tested.
    if (!moralecheck(cu, 0)) {
        // Raiders and patrols turned back still pillage or patrol at home:
        // the movement phase gives them those orders once its passes end.
        comrec &k = com[cnr];
        // Without a target the commander no longer counts in armystrto.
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
        // Dropping out of the squad is what leaves the unit behind: it is no longer part of the
        // army that marches on.
        unit[u].squad = -1;
        lost++;
    }
    if (lost == 0) return 0;
    // The losses may have left squads without members, so these are dropped before anything else
    // uses them.
    removeemptysquads();
    const int m = newmsg(-1, nat, 2, cnr);
    if (m >= 0)
        t2msg(m, "%s, marched into a thick, strange and frightening mist. %s endured and passed through it, but "
                 "unfortunatelly %d less brave units got lost on the way. These units probably returned back from "
                 "where they came.", com[cnr].name, she ? "She" : "He", lost);
    // Lost units do not stop the march, so the answer is 0 just as for an army that came through
    // whole.
    return 0;
}

int armystrto(int lnr, int target)
{
    int sum = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const comrec &k = com[c];
        const int o = k.hostorder;
        if (o != ho_move && o != ho_movepatrol && o != ho_raid && o != ho_sneakattack) continue;
        // The first order argument holds the destination, so commanders bound elsewhere from the
        // same province are left out.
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
    // A sea province asks for an aquatic unit, a land province for one that can live on land; an
    // amphibious unit has to pass whichever test fits the destination.
    if (issea(dest) ? !unitaquatic(unr) : !canliveonland(unr)) return 0;
    // With origin 0 the step test is skipped, so only ownership and terrain decide.
    if (origin > 0 && !unitcanstep(unr, origin, dest)) return 0;
    return 1;
}

namespace {

// Entrance and exit are paired by the value of these two site attributes: an entrance with value 3
// leads to sites whose exit value is 3.
constexpr nkey nk_gatein = static_cast<nkey>(651);
constexpr nkey nk_gateout = static_cast<nkey>(652);

int siteattr(int s, nkey key)
{
    if (s <= 0 || s >= MAXSITES) return 0;
    for (const auto &a : site[s].attr) {
        // A key of 0 ends the list. The answer 0 therefore covers a bad site, a missing key and a
        // stored 0 alike, and gatemove takes it as no gateway.
        if (a[0] == 0) break;
        if (a[0] == static_cast<int>(key)) return static_cast<int>(a[1]);
    }
    return 0;
}

bool hasexit(int lnr, int g)
{
    for (int s : land[lnr].sites)
        if (s > 0 && siteattr(s, nk_gateout) == g) return true;
    return false;
}

// The range test must come first, as unr is used as an index into the unit table.
bool livingcom(int c) { return com[c].unr >= 0 && com[c].unr < MAXUNITS && unit[com[c].unr].hp > 0; }

}  // namespace

void gatemove()
{
    dbg2("host: gatemove\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        if (!livingcom(c) || k.hostorder != ho_entergateway) continue;
        showprogress("");
        const int lnr = unit[k.unr].lnr;
        const int slot = k.orderarg[0];
        // The order names a slot among the province's sites, not a site number; a slot out of
        // range gives site 0 and so no gateway.
        const int s = lnr >= 0 && lnr < MAXLAND && slot >= 0 && slot < LANDSITES ? land[lnr].sites[slot] : 0;
        const int g = siteattr(s, nk_gatein);
        if (g <= 0) {
            dbg("  gatemove: bad gn %d\n", g);
            // Leaves the order as it was, unlike the paths below, which all end in Defend.
            continue;
        }
        // With the second argument at 1 or more, an exit in the commander's own province keeps him
        // there and he only changes to Defend.
        if (!(k.orderarg[1] >= 1 && hasexit(lnr, g))) {
            int exits[MAXLAND], n = 0;
            for (int l = 1; l <= highestland && l < MAXLAND; l++)
                if (hasexit(l, g)) exits[n++] = l;
            if (n == 0) {
                dbg("  gatemove: no exit for gn %d\n", g);
            } else {
                // Every exit has the same chance, and the province he starts from is among them if
                // it has one.
                const int to = exits[rndn(n)];
                dbg("  gatemove: %s teleporting from %d to %d\n", k.name, lnr, to);
                telearmy(c, to, 1);
            }
        }
        k.hostorder = ho_defend;
    }
    bugtrap(debuglevel, "gatemove");
}

int nearsearch(int cnr)
{
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    const int from = unit[u].lnr;
    if (from < 1 || from >= MAXLAND) return -1;
    // The provinces are drawn at random, not listed, so -1 means that 201 draws found nothing. Two
    // calls from the same place can give different answers.
    for (int t = 0; t < 201; t++) {
        const int l = randnearland(from, 2, cnr);
        if (l > 0 && l != from && cansearch(cnr, l) && mapmove(cnr, l, 0)) return l;
    }
    return -1;
}

void preautosearch()
{
    dbg2("host: preautosearch\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        if (k.hostorder != ho_autosearch || !livingcom(c)) continue;
        const int u = k.unr, nat = unit[u].owner, lnr = unit[u].lnr;
        // Nations below 5 take no part in the automatic search, here or in postautosearch.
        if (nat < 5 || lnr < 1) continue;
        bool taken = false;
        // One searcher per nation is enough for a province. Since the order is changed inside this
        // loop, of two automatic searchers in one place the lower number may stay and search, and
        // the higher then finds it taken.
        for (int o = 0; o <= highestcom && o < MAXCOMS && !taken; o++)
            if (o != c && com[o].hostorder == ho_search && livingcom(o) && unit[com[o].unr].owner == nat &&
                unit[com[o].unr].lnr == lnr)
                taken = true;
        if (!taken && cansearch(c, lnr)) {
            k.hostorder = ho_search;
            setunitfx(u, static_cast<ukey>(fx_autosearched), 1);
            dbg("%s autosearch current province\n", k.name);
            continue;
        }
        const int to = nearsearch(c);
        // A zero from rho also rules the move out, and the search then ends below.
        if (to > 0 && rho(c)) {
            k.hostorder = ho_move;
            k.orderarg[0] = to;
            k.orderarg[1] = 0;
            k.orderarg[2] = 0;
            setunitfx(u, static_cast<ukey>(fx_autosearched), 1);
            dbg("%s autosearch move to %d\n", k.name, to);
            continue;
        }
        // No mark is set here, so postautosearch passes him by and the automatic search is over.
        k.hostorder = ho_defend;
        dbg("%s autosearch finished\n", k.name);
    }
}

void postautosearch()
{
    dbg2("host: postautosearch\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        comrec &k = com[c];
        if (!livingcom(c)) continue;
        const int u = k.unr;
        if (unit[u].owner < 5 || getunitfx(u, static_cast<ukey>(fx_autosearched)) == 0) continue;
        // Cleared before the place is checked, so that a commander who is off the map does not
        // carry the mark into a later turn.
        clearunitfx(u, static_cast<ukey>(fx_autosearched));
        if (unit[u].lnr < 1) continue;
        // Asked from where he stands after the turn; if no province is found, the search ends in
        // Defend.
        k.hostorder = nearsearch(c) > 0 ? ho_autosearch : ho_defend;
    }
}

void interceptraid(int r, int t)
{
    if (r < 0 || r > highestcom || com[r].unr < 0 || t < 1 || t >= MAXLAND) return;
    const int ru = com[r].unr;
    const int nat = unit[ru].owner, home = unit[ru].lnr;
    landrec &x = land[t];
    if (sameteam(nat, x.owner)) {
        dbg("*** raider intercepted by friendlies\n");
        return;
    }
    // The patrols are listed before anyone moves, because the same list is needed to bring them
    // back once they no longer stand in t.
    std::vector<int> patrols;
    for (int c = 0; c <= highestcom && c < MAXCOMS && patrols.size() < 1000; c++)
        if (com[c].hostorder == ho_patrol && livingcom(c) && unit[com[c].unr].lnr == t) patrols.push_back(c);
    // Provincial defence alone is enough for a battle, even without a patrol.
    if (patrols.empty() && x.pd <= 0) {
        dbg("*** no one to intercept raider\n");
        return;
    }
    replicateland(t);
    land[0].owner = land[0].fortowner = x.owner;
    const int mr = newmsg(-1, nat, 4, r);
    if (mr >= 0) t2msg(mr, "%s's raiding party was intercepted by an enemy force and combat ensued.", com[r].name);
    const int mo = newmsg(-1, x.owner, 4, t);
    if (mo >= 0) t2msg(mo, "Patrolling forces in %s intercepted a raiding party and combat ensued.", x.name);
    // Both sides are brought into province 0 to fight there, which keeps other armies in the real
    // province out of it. The raider's home was read earlier, since his place changes here.
    movetoland(r, home, 0, 2);
    for (int c : patrols) movetoland(c, t, 0, 2);
    land[0].pd = x.pd;
    // Retreats are suspended only around this battle and must be resumed straight after it.
    suspendretreat(r);
    const int seed = host_battle(0, 0, 0, t);
    resumeretreat();
    movetoland(r, 0, home, 2);
    for (int c : patrols) movetoland(c, 0, t, 2);
    // The messages were made before the battle, so its seed and the province are filled in now; a
    // negative number means that no message was made.
    for (int m : {mr, mo}) {
        if (m < 0) continue;
        msg[m].ref[0] = seed;
        msg[m].ref[1] = t;
    }
    // Everyone has been moved home by now, so the borrowed province can be cleared.
    killand(0);
}
