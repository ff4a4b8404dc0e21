// Forging: a computer nation's mages at its laboratories forge items that
// some commander of the nation will want, boosters first, while the
// laboratory is not yet crowded.
#include <algorithm>
#include <vector>

#include "ai/items/items.h"
#include "ai/magic/favourites.h"
#include "ai/phases.h"
#include "ai/provinces/provquery.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "orders/orderquery.h"
#include "orders/rho.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/hostorder.h"
#include "world/nations/kingdom.h"
#include "world/nations/kinvalues.h"
#include "world/nations/rescost.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace {

constexpr int construction = 3;
constexpr int gf_onehighitem = 0x40;
constexpr uint64_t ia_disease = 0x1;
constexpr uint64_t ia_feeblemind = 0x2000000;

// Returns the value of the first matching key; the list ends at key 0. A missing key and a stored
// value of 0 both give 0.
int64_t attrval(const itemrec &it, int key)
{
    for (int i = 0; i < itemattrcap && it.attr[i].key != 0; i++)
        if (it.attr[i].key == key) return it.attr[i].value;
    return 0;
}

bool atlab(int c, int nation)
{
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) return false;
    const int p = unit[u].lnr;
    return p > 0 && p < MAXLAND && land[p].fortowner == nation && land[p].lab != 0;
}

// The item of a usable favourite for the commander, -1 none.
int favitem(int nation, int c)
{
    const int f = randaifav(nation, c, fav_items);
    if (f < 0) return -1;
    const int code = favcode(nation, f);
    fatalif(code < favitembase, "randaifav without item");
    const int inr = code - favitembase;
    return inr > 0 && inr < MAXITEMS ? inr : -1;
}

// The item rows before the end mark.
int itemrows()
{
    // Counting starts at 1 and is capped at MAXITEMS - 1. A draw below the result can still give
    // row 0, which ai_forge drops.
    int n = 1;
    while (n < MAXITEMS - 1 && !isitemend(n)) n++;
    return n;
}

// Merit of forging the item for the nation now; above 0 worth it.
int merit(int nation, int inr, bool prio, const int *bytype)
{
    const itemrec &it = item[inr];
    // A priority item without key 124 and with no other mark ends at 2 + 1 - 1 = 2, an ordinary
    // one at 1. One copy already in the laboratory takes 2 off and so rules out either.
    int m = prio ? 2 : 1;
    if (it.type == it_onehand && it.constlevel <= 1 && rndn(100) < 50) m -= 1;
    if (it.affl & ia_feeblemind) m -= 2;
    if (it.affl & ia_disease) m -= 2;
    if (attrval(it, 124) == 0) m += 1;
    for (int key : {132, 116, 1059, 1060, 184})
        if (attrval(it, key) != 0) m -= 1;
    m -= 1;
    for (int i = 0; i < LABITEMS; i++)
        if (kingdom[nation].labitem[i] == inr) m -= 2;
    const int crowd = it.type == it_misc ? 13 : 7;
    if (rndn(100) < 90 && bytype[it.type] >= crowd) m -= 1;
    if (attrval(it, 121) > 0) {
        // Weighs grs against seven times the summed cost of levels 1 to 9. With a sum of 1000 the
        // full figure is 7000: below 1750 the item gains a point, from 3500 on it loses one.
        int seven = 0;
        for (int l = 1; l <= 9; l++) seven += researchcost(l);
        seven *= 7;
        const int total = grs(nation);
        if (total < seven / 4)
            m += 1;
        else if (total >= seven / 2)
            m -= 1;
    }
    return m;
}

// 1 when some commander of the nation at one of its laboratories wants it.
bool appreciated(int nation, int inr)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
        if (atlab(c, nation) && itemuseful(c, inr)) return true;
    return false;
}

}  // namespace

void ai_forge(int nation)
{
    dbg2("  ai_forge\n");
    const int con = spellstuff[nation].reslevel[construction];
    if (con < 2) return;
    // The stock is counted once, before any forging, so items ordered in this call change neither
    // bytype nor the test against 30.
    int bytype[10] = {}, inlab = 0;
    for (int i = 0; i < LABITEMS; i++) {
        const int inr = kingdom[nation].labitem[i];
        if (inr <= 0 || inr >= MAXITEMS) continue;
        const int t = item[inr].type;
        fatalif(t < 1 || t > 9, "afibt");
        bytype[t]++;
        inlab++;
    }
    if (inlab >= 30) return;
    const int rows = itemrows();
    int forged = 0, high = 0;
    // The commanders at the nation's laboratories, in number order, looked
    // for once until an order is taken back or given.
    static std::vector<int> labcoms;
    // labcoms is static and still holds the list of an earlier call, perhaps for another nation;
    // starting at false makes the first use refill it.
    bool labsknown = false;
    auto wanted = [&](int inr) {
        if (aiplain) return appreciated(nation, inr);
        if (!labsknown) {
            labcoms.clear();
            for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
                if (atlab(c, nation)) labcoms.push_back(c);
            labsknown = true;
        }
        for (const int c : labcoms)
            if (itemuseful(c, inr)) return true;
        return false;
    };
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        if (!magicuser(c)) continue;
        // s must exceed aiscore, so a higher draw displaces more of a commander's present work.
        // Level 5 draws drn(75), level 8 and above drn(105); a ritualist's draw is multiplied, so
        // he is set to forging more readily.
        int s = drn(std::min(con, 8) * 10 + 25);
        if (unit[u].flags & ded_ritualist) s *= rndn(8) + 5;
        // The test on forged lets fifteen orders through per call.
        if (!atlab(c, nation) || s <= aiscore[c] || rndn(100) > 79 || forged > 14) continue;
        dbg2("aiforge: %s\n", com[c].name);
        for (int t = 0; t < 75; t++) {
            int inr = t == 0 ? favitem(nation, c) : -1;
            bool prio = false;
            if (inr < 0) {
                inr = rndn(rows);
                const int tier = item[inr].constlevel;
                // Low tiers are thinned out: tier 0 or 1 needs a draw of 25 or less, tier 3 one of
                // 75 or less, while from tier 4 on every draw passes.
                if (rndn(100) > 25 * std::max(1, tier)) continue;
                // The first 25 tries take only boosters or tier 4 items and mark them as priority.
                // A favourite from try 0 skips both this and the tier draw.
                if (t < 25) {
                    if (tier != 4) {
                        const int b = boostvalue(inr);
                        if (b <= 0) continue;
                        dbg2("aiforge:   try prio item %s (useful %d)\n", item[inr].name, b);
                    }
                    prio = true;
                }
            }
            if (inr <= 0) continue;
            const itemrec &it = item[inr];
            if (it.type < 1 || it.type > 9) continue;
            // Gems wanted for rituals come first: one such path is enough to drop the item.
            if ((it.mainpath >= 0 && ritualgems(nation, it.mainpath) > 0) ||
                (it.path2 >= 0 && ritualgems(nation, it.path2) > 0))
                continue;
            if (merit(nation, inr, prio, bytype) <= 0) continue;
            if (!wanted(inr)) {
                dbg2("aiforge:   no appreciation\n");
                continue;
            }
            if ((gameinfo.gameflags & gf_onehighitem) && it.constlevel > 3 && high > 0) continue;
            if (canforge(c, inr) != 1) continue;
            // Cleared before rho, so that leaving by either of the next two lines also forces a
            // fresh list.
            labsknown = false;
            if (rho(c) != 1) continue;
            if (!aigiveafterrho(c, s, ho_forge, inr)) continue;
            dbg2("aiforge:   %s forging %s (good %d)\n", com[c].name, it.name, s);
            forged++;
            if (it.constlevel > 3) high++;
            break;
        }
    }
}
