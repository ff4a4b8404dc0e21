// Recruiting of computer nations: commanders, units, province defence and
// one mercenary bid a turn. Recruits go into the provinces' queues through
// the order rules, which take the gold at once.
#include <algorithm>

#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "world/units/unitlists.h"
#include "world/armies/mercband.h"
#include "host/mercs/mercs.h"
#include "newgame/setup/thrones.h"
#include "orders/recqueue.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/moveflags.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/nations/natvalues.h"
#include "world/provinces/fort.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/income.h"
#include "world/provinces/land.h"
#include "world/provinces/recruit.h"
#include "world/tables/moncost.h"
#include "world/tables/monster.h"
#include "world/tables/worldrecs.h"
#include "world/units/monpath.h"
#include "world/units/unitattr.h"

namespace {

int top() { return std::min(highestland, MAXLAND - 1); }

// Both land and fort must be the nation's, so a province whose fort someone else holds gets no
// recruits or defence.
bool ownprov(int nation, int p)
{
    return p >= 1 && p < MAXLAND && land[p].owner == nation && land[p].fortowner == nation;
}

// Commander points the queue may hold: the fort's own figure but at least 1, and 1 without a fort.
int crpallowance(int p)
{
    const int f = land[p].fortnr;
    if (f <= 0 || f >= MAXFORTS) return 1;
    return std::max<int>(1, fort[f].compoints);
}

// Provinces the phase works on: the one given, or the shuffled list of the
// nation's provinces (with or without forts as asked).
template <class F> void eachprov(int nation, int withfort, int lnr, F f)
{
    // A given province is passed on without checking withfort, which is why the callbacks test
    // ownership and fort again. The list behind makelandlist and nextland is shared, so f must not
    // start another one.
    if (lnr >= 1) {
        f(lnr);
        return;
    }
    makelandlist(nation, withfort, 0);
    for (int p = nextland(); p >= 0; p = nextland()) f(p);
}

// Looks for an open border between one of the nation's provinces and one of owner 54, both land or
// both sea.
bool bordersundead(int nation)
{
    for (int l = 1; l <= top(); l++) {
        if (land[l].owner != nation) continue;
        for (int i = 0; i < MAXNBR; i++) {
            const int b = landmap[l].nbr[i];
            if (b <= 0) break;
            if (b < MAXLAND && land[b].owner == 54 && !nbrblocked(l, b) && samekind(l, b)) return true;
        }
    }
    return false;
}

}  // namespace

// Queues up to three commanders in each province, one a pass. A return inside the callback ends
// the work on that province only, and the next one is still visited.
void ai_recruitcom(int nation, int withfort, int minunits, int lnr)
{
    const int gb = godmagicscore(nation);
    dbg2("ai_recruitcom: frt %d, minunits %d, gold %d, gb %d, lnr %d\n", withfort, minunits,
         kingdom[nation].gold, gb, lnr);
    const int magerec = nationdefattr(nation, NK(198));
    eachprov(nation, withfort, lnr, [&](int p) {
        if (!ownprov(nation, p) || (land[p].fortnr > 0) != (withfort != 0)) return;
        const int units = aifreeunits(nation, p, 0);
        if (units < minunits) return;
        for (int pass = 0; pass < 3; pass++) {
            // Allowance, queue and gold are read again each pass, because the commander queued
            // before has used some of them.
            const int allow = crpallowance(p), used = queuecompoints(p);
            dbg2(" ai_recruitcom: lnr %d, cql %d, units %d, q %d (%d/%d)\n", p, land[p].ncomq,
                 units, pass, used, allow);
            if (used >= allow || kingdom[nation].gold < 50) return;
            createslist0(p, sl_comsai);
            if (highestslist < 0) return;
            const int fls = freeleadership(nation, p);
            dbg2(" ai_recruitcom: lnr %d, hsl %d, money %d, fls %d\n", p, highestslist,
                 kingdom[nation].gold, fls);
            int tries = 0;
            for (;;) {
                // Ten refused candidates end the whole province, not just this pass.
                if (++tries > 10) return;
                const int m = slist[rndn(highestslist + 1)];
                fatalif(m < 0, "  ai_recruit: bad com m");
                dbg2("  try %s (%d)\n", monster[m].name, m);
                // Every test draws even for a candidate an earlier one refused.
                const bool notmage = magerec != 0 && monpath(m, 53) == 0 && rndn(100) < 1;
                // While more than 10 places of leadership are free here, a candidate with monpath
                // 55 at 0 and no m2_noleader flag is turned down 98 times in 100.
                const bool haveleader = rndn(100) < 98 && fls > 10 && monpath(m, 55) == 0 &&
                                        !(monster[m].flags2 & m2_noleader);
                bool bad = notmage || haveleader;
                if (notmage) dbg2("  not a mage, retrying\n");
                else if (haveleader) dbg2("  already have leader with space, retrying\n");
                // Applies when the nation borders owner 54 and its war level with it is not 0:
                // three in four candidates with monpath 9 at 0 are then refused.
                if (nation != 54 && bordersundead(nation) && aiwarlevel(nation, 54) != 0 &&
                    rndn(100) < 75 && monpath(m, 9) == 0 && !bad) {
                    dbg2("  not an anti undead priest, retrying\n");
                    bad = true;
                }
                // The chance to refuse a candidate with monpath 9 at 0 grows with gb: 15 gives 15
                // in 45, and the cap of 30 holds it at two in three, so other commanders still get
                // through.
                if (rndn(45) < std::min(gb, 30) && monpath(m, 9) == 0 && !bad) {
                    dbg2("  not an blessing priest, retrying\n");
                    bad = true;
                }
                if (bad) continue;
                // The result is not looked at: the pass counts as used whether or not the queue
                // took him.
                queuecommander(p, m);
                break;
            }
        }
    });
}

// Picks one unit type for each province and queues a batch of it. The queue's present load, a gold
// roll and the queue's length can each call the province off before a type is drawn.
void ai_recruit(int nation, int withfort, int budget, int, int lnr)
{
    const int gb = godmagicscore(nation);
    dbg2("ai_recruit: gold %d/%d, gb %d, lnr %d\n", kingdom[nation].gold, budget, gb, lnr);
    const int spread = getdomspread(nation);
    const int heavy = nationdefattr(nation, NK(199));
    eachprov(nation, withfort, lnr, [&](int p) {
        if (!ownprov(nation, p) || (land[p].fortnr > 0) != (withfort != 0)) return;
        createslist0(p, sl_units);
        if (highestslist < 0) return;
        int holy = 0, res = 0;
        for (int q = 0; q < land[p].nunitq && q < UNITQLEN; q++) {
            const int m = land[p].unitq[q];
            fatalif(m < 0, "air: bad m");
            const int h = monholycost(m);
            holy += h;
            // A queued unit whose own holy cost exceeds the dominion spread adds nothing to the
            // resource total, though its holy cost still counts.
            if (h <= spread) res += monrescost(m);
        }
        if (res > 2 * gr(p, nation)) return;
        // The gold needed is random, from 50 to budget + 49. With a budget of 1000 and 300 gold,
        // draws up to 250 pass, about one time in four.
        if (kingdom[nation].gold < rndn(budget) + 50) return;
        if (land[p].nunitq > 99) return;
        const bool fortp = land[p].fortnr > 0;
        int m = -1, t = 0;
        // Redraws until a type passes every test. The cap of 500 ends the search when the list
        // holds nothing acceptable, and m then stays -1.
        for (t = 1; t <= 500; t++) {
            const int c = slist[rndn(highestslist + 1)];
            fatalif(c < 0, "ai_recruit: bad unit m");
            bool ok = true;
            if ((monster[c].flags & mf_aquatic) && rndn(100) < 75) ok = false;
            if (monattr(c, K(1102)) > 0) ok = false;
            if (monattr(c, K(1103)) <= 0 && rndn(100) < 50) ok = false;
            const bool sacred = (monster[c].flags & mf_holy) != 0;
            // No more sacred units once the queue's holy cost has reached the spread.
            if (ok && sacred && holy >= spread) ok = false;
            // The more gb, the rarer ordinary units: gb 5 refuses 15 in 30, and from 15 up it
            // stays at 25 in 30, so some still pass.
            if (ok && !sacred && rndn(30) < std::min(gb, 15) + 10) ok = false;
            // In a fort province, a type for which canrecruit gives 0 or less is refused on 95
            // draws in 100.
            if (ok && fortp && canrecruit(c, nation, 1) <= 0 && rndn(100) <= 94) ok = false;
            dbg3(" ai_recruit: t%d '%s' ok%d\n", t, monster[c].name, ok ? 1 : 0);
            if (ok) {
                m = c;
                break;
            }
        }
        if (m < 0) return;
        const int cost = gmcavg(m, 0, p);
        // Types costing below 35 come in batches of 5 to 24, dearer ones in 5 to 14.
        const int batch = cost < 35 ? rndn(20) + 5 : rndn(10) + 5;
        dbg2(" ai_recruit: t%d '%s' %d@%d\n", t, monster[m].name, batch, cost);
        // A limit of -1 is no limit of the type's own, but the province's
        // bonus still caps it, as the host counts it when it trains them.
        int lim = monattr(m, K(381));
        // An attribute of 3 with a bonus of 2 gives 5, and -1 with the same bonus gives 2. With -1
        // and no bonus lim ends at 0, which the loop treats as no limit.
        if (lim != 0) {
            if (lim < 0) lim++;
            lim += reclimitbonus(nation, p);
        }
        for (int k = 0; k < batch; k++) {
            // Checked before every unit, since queueing the last one already took its gold. The
            // stops further down come after queueing, so they let at least one unit through.
            if (kingdom[nation].gold < cost) {
                dbg2(" ai_recruit: stopped due to cost\n");
                break;
            }
            if (land[p].nunitq >= 250) {
                dbg2(" ai_recruit: stopped due to muq\n");
                break;
            }
            queueunit(p, m);
            // After each unit of a type with resource cost below 15, the batch ends with a chance
            // of heavy in 100.
            if (rndn(100) < heavy && monrescost(m) < 15) {
                dbg2(" ai_recruit: stopped due to hr\n");
                break;
            }
            if (monattr(m, K(332)) > 0) {
                dbg2(" ai_recruit: stopped due to sr\n");
                break;
            }
            // k + 1 is the number queued in this batch, so a limit of 3 stops it at k = 2.
            if (monattr(m, K(381)) != 0 && lim > 0 && k + 1 >= lim) {
                dbg2(" ai_recruit: stopped due to lim\n");
                break;
            }
            if (monster[m].flags & mf_slowrec) {
                dbg2(" ai_recruit: stopped due to slow\n");
                break;
            }
        }
    });
}

// Spends in passes, and their order sets the priority: a small random defence, then thrones, then
// 10 points for every province held, and only with much gold left the larger sums.
void ai_buydef(int nation, int most)
{
    kingdomrec &k = kingdom[nation];
    dbg2("ai_buydef: gold %d, max %d\n", k.gold, most);
    // One point costs the defence it had before (the first is free), and the
    // defence never reaches the population in tens.
    auto raise = [&](int p) {
        // Raising from 0 to 10 costs 0 + 1 + ... + 9 = 45 gold. The gold is not checked here, so
        // each loop must make sure it covers the next point. A false answer has to end the loop,
        // as nothing changed.
        if (land[p].pd >= land[p].population || land[p].pd >= 100) return false;
        k.gold -= land[p].pd;
        land[p].pd++;
        return true;
    };
    for (int p = 1; p <= top(); p++) {
        if (rndn(100) >= 75 || !ownprov(nation, p)) continue;
        // The target is rolled anew for every point, so the loop ends at the first roll not above
        // the present defence. The pass buys only while at least 21 gold is left.
        while (land[p].pd < std::min(dn(5), most) && k.gold >= 21)
            if (!raise(p)) break;
    }
    for (int p = 1; p <= top(); p++) {
        if (!ownprov(nation, p) || thronevalue(p) <= 0) continue;
        // Here the target is rolled once and held for the whole loop; most does not limit it.
        const int target = drn(25) + 5;
        while (land[p].pd < target && k.gold > land[p].pd)
            if (!raise(p)) break;
    }
    for (int p = 1; p <= top(); p++) {
        if (!ownprov(nation, p) || land[p].pd >= 10) continue;
        // Gold must exceed the price, so a purchase leaves at least 1.
        while (land[p].pd < 10 && k.gold > land[p].pd)
            if (!raise(p)) break;
    }
    if (k.gold > 4000) {
        // Runs from the highest province down and picks about one in twenty, buying while the
        // treasury holds 2001 or more.
        for (int p = top(); p >= 1; p--) {
            if (rndn(100) >= 5 || !ownprov(nation, p)) continue;
            while (land[p].pd < std::min(dn(35), most) && k.gold >= 2001)
                if (!raise(p)) break;
        }
    }
    // The treasury is read again after the pass above, so this runs only if more than 7500 is
    // still left.
    if (k.gold > 7500) {
        int owned = 0;
        for (int p = 1; p <= top(); p++) owned += land[p].owner == nation;
        if (owned == 0) return;
        // Uniform pick among the provinces owned, by counting down to the drawn one. If its fort
        // is not the nation's, nothing is bought and no other is tried.
        int pick = rndn(owned), p = 1;
        for (; p <= top(); p++)
            if (land[p].owner == nation && pick-- == 0) break;
        if (p <= top() && land[p].fortowner == nation) {
            const int target = std::min(drn(20) + 30, 100);
            while (land[p].pd < target && k.gold > 5000)
                if (!raise(p)) break;
        }
    }
}

// Places at most one bid a call, returning as soon as it is entered. Provinces are tried from the
// highest down, each with an even chance of being skipped.
void ai_mercs(int nation)
{
    kingdomrec &k = kingdom[nation];
    if (k.gold < 76) return;
    dbg2("ai: %d might decide to get some mercs\n", nation);
    for (int p = top(); p >= 1; p--) {
        if (!ownprov(nation, p) || rndn(100) >= 50) continue;
        int counted = 0;
        for (int i = 0; i < MAXNBR; i++) {
            const int b = landmap[p].nbr[i];
            if (b <= 0) break;
            if (b >= MAXLAND || nbrblocked(p, b)) continue;
            if (landhostile(nation, b) && samekind(p, b)) counted++;
            // Bidding starts at the second hostile neighbour of the same kind. From then on each
            // further neighbour gets ten draws of its own, and it need not be hostile itself.
            if (counted < 2) continue;
            for (int d = 0; d < 10; d++) {
                const int s = rndn(10);
                // The band must be acceptable for both the home province and the neighbour, have
                // no more than one month left and carry no bid from this nation yet.
                if (!mercok(s, p) || !mercok(s, b) || mercmonths(s) > 1 || mercbid(nation, s) > 0)
                    continue;
                int price = mercprice_f(s);
                if (mercemployerf(s) == nation) price /= 2;
                const int g = k.gold;
                // Richer nations overbid further. With 800 gold and a price of 100 the factor is
                // 2, so the bid is 100 plus 0 to 219. It is capped at the gold in hand, which can
                // put it below the price.
                const int mult = g <= 500 ? 1 : g <= 1000 ? 2 : g <= 3000 ? 3 : 6;
                const int bid = std::min(g, price + rndn(mult * (price + 10)));
                // Bid, destination and payment belong together: the gold leaves the treasury now,
                // and the entered bid is what keeps the nation from bidding on this band again.
                mercbid(nation, s) = static_cast<short>(bid);
                mercdest(nation, s) = static_cast<short>(p);
                k.gold -= bid;
                dbg2("  merc bid in lnr %d for %d gold\n", p, bid);
                return;
            }
        }
    }
}
