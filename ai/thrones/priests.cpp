// Priests at work for a computer nation: raising the dead where bodies lie,
// and dedicated builders putting temples into the nation's forts.
#include <algorithm>

#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "orders/rho.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/armies/moveflags.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/provinces/evtfields.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/scales.h"
#include "world/units/unit.h"

namespace {

constexpr nkey nk_tombwyrmreanim = static_cast<nkey>(697);
constexpr nkey nk_horsereanim = static_cast<nkey>(698);
constexpr nkey nk_wightreanim = static_cast<nkey>(699);
constexpr int WALKTRIES = 100;

// highestcom is itself an index in use, hence the loops run with <=. The cap at MAXCOMS - 1 keeps
// them inside the commander arrays.
int lastcom() { return std::min(highestcom, MAXCOMS - 1); }

// The default score of 0 means that nothing suits, and the caller then gives no order.
struct proposal {
    int order = 0;
    int score = 0;
};

// What raising of the dead suits the priest where he stands, and its worth.
proposal reanimation(int c, int nation, int p)
{
    const int e = gm(c, 9);
    // Level 1 makes g 20, level 3 makes it 30. The tests below overwrite r in turn, so the last
    // one that holds wins even with a lower score: at level 3 with 60 corpses, hollow men are
    // worth 60, yet bone riders may replace them at 30.
    const int g = 5 * e + 15;
    const int R = corpses(p) + corpses2(p);
    const int pop = land[p].population;
    const bool sea = issea(p) != 0;
    const bool dead = reanimstd(c) > 0;
    proposal r;
    if (dead) {
        // Fifty or more bodies settle the choice without a roll. Otherwise a priest of level 2 or
        // more picks barrow guards three times in four, a choice that asks here for neither
        // corpses nor dry land.
        if (e >= 1 && !sea && R > 49) {
            r = {ho_reanimhollowmen, 2 * g};
        } else if (e < 2 || rndn(100) > 74) {
            // At sea no bodies can be dug up.
            if (!sea && e >= 1) {
                if (R >= 5) r = {ho_reanimhollowmen, g};
                else if (pop >= 6) r = {ho_reanimgravelings, g};
            }
        } else {
            r = {ho_reanimbarrowguards, g};
        }
    }
    if (reanimmanikin(c, nullptr) > 0 && e >= 1 && !sea) r = {ho_reanimate, 15 * e};
    if (dead && nationdefattr(nation, nk_horsereanim) > 0 && e >= 2 && rndn(100) < 75)
        r = {ho_reanimboneriders, g};
    if (reanimghost(c) > 0) {
        if (e >= 2) {
            const bool many = rndn(100) < 50 && pop > 10;
            r = {many ? ho_callwraithlights : ho_callgloomhounds, 2 * g};
        } else if (e == 1) {
            const bool few = rndn(100) > 49 || R < 5;
            r = {few ? ho_calldimlings : ho_callspirits, g};
        }
    }
    if (dead && nationdefattr(nation, nk_tombwyrmreanim) > 0 && e >= 2 && rndn(100) < 90)
        r = {ho_reanimduskdrakes, g};
    // Tested last, so from level 3 up mourners displace any earlier choice nine times in ten.
    if (dead && nationdefattr(nation, nk_wightreanim) > 0 && e > 2 && rndn(100) < 90)
        r = {ho_reanimmourners, g};
    return r;
}

}  // namespace

void ai_reanimate(int nation)
{
    dbg2("ai_reanimate\n");
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || land[p].owner != nation) continue;
        const proposal r = reanimation(c, nation, p);
        if (r.score <= 0) continue;
        if (aigive(c, r.score, r.order)) dbg2("%s reanimating %d (good %d)\n", com[c].name, r.order, r.score);
    }
}

void ai_dedtemple(int nation)
{
    for (int c = 0; c <= lastcom(); c++) {
        const int p = comprov(c, nation);
        if (p < 0 || !(unit[com[c].unr].flags & ded_templer)) continue;
        if (land[p].owner != nation || land[p].fortowner != nation || compriestlevel(c) == 0) continue;
        const int score = 175 + dn(50);
        // The score is compared before rho is called, because rho takes the present order back and
        // a better one must not be lost.
        if (score < aiscore[c] || rho(c) != 1) continue;
        const landrec &l = land[p];
        if (l.temple > 0 || (l.lab == 0 && l.fortnr == 0 && l.pd < 20)) {
            const int flags = armymove(c);
            int q = 0;
            // The first draw that is a reachable fort without a temple ends the search. If none of
            // the 100 passes, q keeps the last draw, and he still walks there when it is a
            // province other than his own.
            for (int k = 0; k < WALKTRIES; k++) {
                q = ownwalk(p, 2, flags);
                if (q > 0 && land[q].fortnr > 0 && land[q].temple == 0 && comfindpath(c, p, q, flags) > 0) break;
            }
            if (q <= 0 || q == p || rho(c) != 1) continue;
            // rho has already succeeded above, so aigive with its own call to rho is not used
            // here.
            if (aigiveafterrho(c, score, ho_move, q)) {
                aigivegems(c, 1);
                dbg2("%s dedicated temple move to %d (good %d)\n", com[c].name, q, score);
            }
            continue;
        }
        // The cost is only compared here; nothing is deducted in this function.
        if (kingdom[nation].gold >= templecost(nation, p)) {
            if (aigiveafterrho(c, score, ho_buildtemple))
                dbg2("%s dedicated temple (good %d)\n", com[c].name, score);
        } else {
            dbg2("%s dedicated temple later\n", com[c].name);
        }
    }
}
