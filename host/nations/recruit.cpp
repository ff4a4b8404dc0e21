/*
 * Turns each province's month of points, resources and holy points into commanders and units. The
 * commander queue is served first, strictly from its head; what it leaves over in resources and
 * holy points flows on to the unit queue, and what that leaves pays for repairs. The recval fields
 * carry savings between months, so each is either emptied or cut down to what the waiting recruit
 * can use. The order of the steps decides who may spend what.
 */
#include "host/nations/recruit.h"

#include <algorithm>
#include <array>

#include "ai/aiservices.h"
#include "units/commander.h"
#include "units/create.h"
#include "host/armies/unitchecks.h"
#include "scene3d/progress.h"
#include "magic/summon.h"
#include "orders/recqueue.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/recvals.h"
#include "world/tables/attrkeys.h"
#include "world/tables/moncost.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitindex.h"
#include "world/units/sidegen.h"

int recruitingnow = 0;

namespace {

constexpr int FIRSTNAT = 5;
constexpr uint64_t FIRSTMONTH = uint64_t{1} << 35;  // flag word B
constexpr uint64_t CLAIMED = uint64_t{1} << 51;     // a waiting unit reserved
constexpr int TYPES = 20000;

// Monthly counts of each type recruited in the province being worked.
std::array<int16_t, TYPES> recruited;

void popcom(landrec &x)
{
    for (int i = 0; i + 1 < COMQLEN; i++) {
        x.comq[i] = x.comq[i + 1];
        x.comqval[i] = x.comqval[i + 1];
    }
    x.comq[COMQLEN - 1] = -1;
    x.comqval[COMQLEN - 1] = 0;
    x.ncomq = int16_t(std::max(0, x.ncomq - 1));
}

// Takes out entry e and moves the later ones up, so the same index then names the next recruit.
// The unit loop relies on this and does not advance after a purchase.
void popunit(landrec &x, int e)
{
    for (int i = e; i + 1 < UNITQLEN; i++) {
        x.unitq[i] = x.unitq[i + 1];
        x.unitqval[i] = x.unitqval[i + 1];
    }
    x.unitq[UNITQLEN - 1] = -1;
    x.unitqval[UNITQLEN - 1] = 0;
    x.nunitq = int16_t(std::max(0, x.nunitq - 1));
}

// Halves a cost in favour of the treasury: 5 becomes 3, and 1 stays 1.
int halfup(int v) { return (v + 1) / 2; }

// A rider or mount that came back home and was bought again joins its
// nation in the province; without one the recruit is made new.
void recruitbackhome(int mnr, int nation, int lnr)
{
    const int u = findbackhome(nation, lnr, mnr, 1);
    if (u < 0) {
        newunitd(mnr, nation, lnr);
        return;
    }
    // The unit was held in reserve for this purchase; clearing the bit releases it before it is
    // placed again.
    unit[u].flags2 &= ~CLAIMED;
    unit[u].lnr = int16_t(lnr);
    unitplaced(u);
    unit[u].homelnr = int16_t(lnr);
    unit[u].owner = int16_t(nation);
    sidechanged();
}

// Resources mend the damaged equipment of the nation's units here, armor
// first, while they last.
void repairs(int lnr, int nation, int res)
{
    // One repair job: the damage bits it clears and the share of the unit's resource cost it
    // takes, rounded up. A cost of 12 gives (12 + 1) / 2 = 6 in the first pass and (12 + 4) / 5 =
    // 3 in the others.
    struct pass {
        uint64_t bits;
        int div, add;
    };
    static constexpr pass passes[] = {
        {(uint64_t{1} << 43) | (uint64_t{1} << 44), 2, 1},
        {uint64_t{1} << 42, 5, 4},
        {(uint64_t{1} << 47) | (uint64_t{1} << 48), 5, 4},
        {(uint64_t{1} << 45) | (uint64_t{1} << 46), 5, 4},
        {uint64_t{1} << 41, 5, 4},
    };
    for (const pass &p : passes) {
        for (const int u : provunitsnow(lnr)) {
            if (res <= 0) break;
            unitrec &r = unit[u];
            if (r.hp <= 0 || r.owner != nation || !(r.affl & p.bits)) continue;
            const int cost = (monrescost(r.mnr) + p.add) / p.div;
            // A unit too dear for what remains is passed over, since a cheaper one further on may
            // still be mended.
            if (cost > res) continue;
            res -= cost;
            r.affl &= ~p.bits;
        }
    }
}

}  // namespace

void recruitprovince(int l)
{
    landrec &x = land[l];
    int16_t *rv = x.recval;
    int fo = x.fortowner;
    // A bad owner empties both queues, and owner 0 then makes the test against FIRSTNAT end the
    // month.
    if (fo < 0 || fo >= MAXNATIONS) {
        dbg("*** bad fortowner in lnr %d = %d\n", l, fo);
        x.ncomq = x.nunitq = 0;
        x.recbyte[0] = 0;
        fo = 0;
    }
    checkqueues(l, 1);
    // An empty queue has nobody to save for, so its carried amounts are wiped before this month's
    // income is added.
    if (x.ncomq <= 0) rv[rv_compoints] = rv[rv_comres] = rv[rv_comholy] = 0;
    if (x.nunitq <= 0) rv[rv_unitpoints] = rv[rv_unitres] = rv[rv_unitholy] = 0;
    if (x.unrest >= 100 || fo < FIRSTNAT) return;

    // The factor is a percentage: at 150, a commander income of 10 points adds 15. Unit points and
    // holy points below are taken without it.
    const int f = aifactor(fo);
    rv[rv_compoints] = int16_t(rv[rv_compoints] + f * gcrp(l) / 100);
    rv[rv_comres] = int16_t(rv[rv_comres] + f * gr(l, fo) / 100);
    // The savings are moved into locals and their fields zeroed, so only a recruit that is still
    // waiting writes them back.
    int points = grp(l) + rv[rv_unitpoints];
    rv[rv_unitpoints] = 0;
    int holy = ghp(l) + rv[rv_comholy];
    rv[rv_comholy] = 0;

    // Commanders.
    bool stopped = false, holdfirst = true;
    while (x.ncomq > 0 && rv[rv_compoints] > 0 && !stopped) {
        const int t = x.comq[0];
        fatalif(t < 0, "ba: bad com0");
        const bool shortof = rv[rv_compoints] < monrpcostfull(t, 1) || rv[rv_comres] < monrescostfull(t);
        const int hc = monholycost(t);
        const int before = holy;
        // The holy cost is taken off even when the commander cannot be bought yet, which keeps
        // units from spending what he waits for. With 10 holy points and a cost of 4, 4 are saved
        // and 6 go on to the units; with 3 against 5, 3 are saved and the balance falls to -2.
        if (hc > 0) holy -= hc;
        if (hc > 0 && (holy < 0 || shortof) && holdfirst) {
            rv[rv_comholy] = int16_t(std::min(hc, before));
            holdfirst = false;
        }
        if ((hc > 0 && holy < 0) || shortof) {
            stopped = true;
            break;
        }
        rv[rv_comres] = int16_t(rv[rv_comres] - monrescostfull(t));
        rv[rv_compoints] = int16_t(rv[rv_compoints] - monrpcostfull(t, 1));
        const int c = newcom(t, fo, l);
        if (c >= 0 && com[c].unr >= 0) {
            unit[com[c].unr].flags2 |= FIRSTMONTH;
            ai_dedicate(c);
        }
        popcom(x);
    }
    int res;
    if (x.ncomq > 0 && x.comq[0] >= 0) {
        const int t = x.comq[0];
        // The waiting commander keeps no more than his own price, so points do not pile up over
        // the months. Resources above it go to the units: with 70 in hand and 50 needed, 50 stay
        // and 20 pass on.
        rv[rv_compoints] = int16_t(std::min<int>(rv[rv_compoints], monrpcostfull(t, 1)));
        const int need = monrescostfull(t);
        res = std::max(0, rv[rv_comres] - need);
        rv[rv_comres] = int16_t(std::min<int>(rv[rv_comres], need));
    } else {
        x.ncomq = 0;
        res = std::max<int>(0, rv[rv_comres]);
        rv[rv_compoints] = rv[rv_comres] = 0;
    }

    // Units.
    holy += rv[rv_unitholy];
    rv[rv_unitholy] = 0;
    if (res <= 0) return;
    bool unitstop = false;
    if (x.nunitq > 0 && points > 0) {
        res += rv[rv_unitres];
        rv[rv_unitres] = 0;
        // The counts start afresh here, which makes the recruit limit one per province and month.
        recruited.fill(0);
        int e = 0;
        while (e < x.nunitq && e < UNITQLEN && points > 0) {
            int t = x.unitq[e];
            // A negative entry stands for a summons; it costs nothing and has no limit.
            const bool summon = t < 0;
            const bool back = x.unitqval[e] < 0;
            const int probe = summon ? 0 : t;
            int pc = summon ? 0 : monrpcostfull(t, 1);
            int rc = summon ? 0 : monrescostfull(t);
            int hc = summon ? 0 : monholycost(t);
            if (back) {
                pc = halfup(pc);
                rc = halfup(rc);
                hc = halfup(hc);
            }
            int limit = summon ? 0 : monattr(probe, ukey::reclimit);
            // Zero means no limit, so the bonus is added only to other values: a limit of 3 with a
            // bonus of 1 allows 4.
            if (limit != 0) {
                if (limit < 0) limit++;
                limit += reclimitbonus(fo, l);
            }
            const bool atlimit = limit != 0 && probe >= 0 && probe < TYPES && recruited[probe] >= limit;
            // A plain unit asks nothing of the holy points, so a sacred unit
            // left unpaid before it (holy points below 0) does not hold it back.
            if (pc <= points && rc <= res && (hc <= 0 || hc <= holy) && !atlimit) {
                points -= pc;
                res -= rc;
                holy -= hc;
                if (summon) {
                    int work = 0;
                    // The queue entry is turned into a monster type only at this point; without a
                    // type no unit is made, but the entry is still used up.
                    t = getsummonmnr(fo, -1, l, t, &work);
                    if (t > 0) newunitd(t, fo, l);
                } else {
                    if (back)
                        recruitbackhome(t, fo, l);
                    else
                        newunitd(t, fo, l);
                    if (t < TYPES) recruited[t]++;
                }
                popunit(x, e);
                rv[rv_unitpoints] = 0;
                continue;
            }
            if (hc > 0 && holy <= 0) {
                e++;
                continue;
            }
            // The first sacred unit that cannot be paid in full saves what is left. The balance of
            // -1 then makes later sacred units step aside at the test above, while plain ones go
            // on. With 2 points against a cost of 3, 2 are saved.
            if (hc > 0 && hc > holy) {
                rv[rv_unitholy] = int16_t(holy);
                holy = -1;
                e++;
                continue;
            }
            if (atlimit) {
                e++;
                continue;
            }
            // A unit short of points or resources blocks the rest of the queue and saves at most
            // its own price. Because it is waiting, nothing goes to repairs.
            rv[rv_unitres] = int16_t(std::min(rc, res));
            rv[rv_unitpoints] = int16_t(std::min(pc, points));
            unitstop = true;
            break;
        }
    }
    if (!unitstop) {
        repairs(l, fo, res);
        rv[rv_unitres] = 0;
    }
}

void host_bua()
{
    recruitingnow = 1;
    dbg("host_bua: buildarmies\n");
    for (int l = 1; l <= highestland && l < MAXLAND; l++) {
        showprogress("Recruit units");
        recruitprovince(l);
    }
    recruitingnow = 0;
}
