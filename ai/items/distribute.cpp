// Handing out a computer nation's laboratory: unsuitable items back in,
// then research items, boosters, one fighter's kit, the god's share and
// the rest, commander by commander at the nation's laboratories.
#include <algorithm>

#include "ai/items/items.h"
#include "ai/phases.h"
#include "ai/turn/aistate.h"
#include "ai/values/values.h"
#include "runtime/log.h"
#include "world/nations/kingdom.h"
#include "world/nations/natvalues.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/units/combatval.h"
#include "world/units/itemslots.h"
#include "world/units/unit.h"
#include "world/units/unitarmor.h"
#include "world/units/unitpred.h"

namespace {

// The two marks live in different words: the prophet's bit in flags, the god's in flags2.
constexpr uint64_t mark_prophet = uint64_t{1} << 25;
constexpr uint64_t mark_god = uint64_t{1} << 10;

// The laboratory's items, and per item type 1..9.
struct labcount {
    int total = 0;
    int type[10] = {};
};

labcount countlab(int nation)
{
    labcount n;
    for (int i = 0; i < LABITEMS; i++) {
        const int inr = kingdom[nation].labitem[i];
        if (inr <= 0 || inr >= MAXITEMS) continue;
        // total takes in every valid item, while type covers only 1 to 9, so its index 0 stays
        // unused.
        n.total++;
        const int t = item[inr].type;
        if (t >= 1 && t <= 9) n.type[t]++;
    }
    return n;
}

// The commander's unit when he is alive, the nation's, and stands at one
// of its laboratories; else -1.
int atlab(int c, int nation)
{
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) return -1;
    const int p = unit[u].lnr;
    if (p <= 0 || p >= MAXLAND || land[p].fortowner != nation || land[p].lab == 0) return -1;
    return u;
}

bool dedicated(int u) { return unit[u].flags & (ded_researcher | ded_ritualist); }

// A fighter's kit: a weapon (with a shield, or two-handed), armour, a helmet
// and boots (not needed every fourth month) and two trinkets.
bool kitready(const labcount &n)
{
    // Only counts are tested here, so a ready kit may still hold pieces that do not suit the
    // fighter chosen later.
    const bool arms = (n.type[it_onehand] > 0 && n.type[it_shield] > 0) || n.type[it_twohand] > 0;
    const bool head = turn % 4 == 0 || (n.type[it_helmet] > 0 && n.type[it_boots] > 0);
    return arms && n.type[it_armor] > 0 && head && n.type[it_misc] >= 2;
}

// The commander most worth the kit, -1 none.
int kitfighter(int nation)
{
    // Starting at 0 means that a score of 0 or less never earns the kit; on a tie the lower
    // commander number keeps it.
    int best = 0, who = -1;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = atlab(c, nation);
        if (u < 0) continue;
        if ((unit[u].flags2 & mark_god) || (unit[u].flags & mark_prophet)) continue;
        const int free = freeslots(c);
        // Every third turn more than two free slots are needed, on other turns one is enough.
        if (free <= 0 || (turn % 3 == 0 && free <= 2)) continue;
        // With 30 hit points, attack and defence 12 each and 10 protection the score is 30 + 24 +
        // 24 + 10 - 59 = 29. Being immobile cuts it to 14, and a dedicated role then to 3.
        int s = getmaxhp(u) + 2 * getatt(u) + 2 * getdef(u, 3) + getnatprot(u, 0x200000) - 59;
        if (isimmobile(u)) s /= 2;
        if (dedicated(u)) s /= 4;
        if (s > best) {
            best = s;
            who = c;
        }
    }
    if (who >= 0) dbg2("  kitting %s, score %d\n", com[who].name, best);
    return who;
}

}  // namespace

// The stages draw on the same laboratory, so their order decides who gets first pick. The
// laboratory is counted anew between them because receiveitems empties the slots it hands out, and
// the next test relies on a current count.
void ai_distribute(int nation)
{
    dbg2("ai_distribute\n");
    labcount n = countlab(nation);
    // From 250 stored items on nothing is handed back, so commanders go into the later stages with
    // what they carry.
    if (n.total < 250) {
        dbg2("  put crap in lab\n");
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
            if (atlab(c, nation) >= 0 && nbritems(c) > 0) returnitems(nation, c);
        n = countlab(nation);
    }
    if (n.total > 0) {
        dbg2("  res items\n");
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = atlab(c, nation);
            // receiveitems does not ask whether a research item suits the commander, so the role
            // is checked here.
            if (u >= 0 && (unit[u].flags & ded_researcher)) receiveitems(nation, c, rk_research);
        }
        n = countlab(nation);
    }
    if (n.total > 0) {
        dbg2("  ritual boost items\n");
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = atlab(c, nation);
            if (u >= 0 && (unit[u].flags & ded_ritualist)) receiveitems(nation, c, rk_boost);
        }
        n = countlab(nation);
    }
    if (n.total > 0) {
        dbg2("  mag boost items\n");
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = atlab(c, nation);
            if (u >= 0 && !dedicated(u)) receiveitems(nation, c, rk_boost);
        }
        n = countlab(nation);
    }
    if (kitready(n)) {
        dbg2("  thug kit\n");
        const int c = kitfighter(nation);
        // rk_any hands him every suitable item he can put on, not just the pieces of the kit.
        if (c >= 0) receiveitems(nation, c, rk_any);
        n = countlab(nation);
    }
    if (n.total > 0) {
        dbg2("  equip god\n");
        for (int c : {int(kingdom[nation].god), int(kingdom[nation].prophet)})
            if (c >= 0 && c < MAXCOMS && atlab(c, nation) >= 0) receiveitems(nation, c, rk_any);
        n = countlab(nation);
    }
    if (n.total > 0) {
        dbg2("  equip equipped\n");
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int u = atlab(c, nation);
            if (u >= 0 && !dedicated(u) && nbritems2(c) > 1) receiveitems(nation, c, rk_any);
        }
        n = countlab(nation);
    }
    if (n.total > 30) {
        dbg2("  depile\n");
        // Starts above 30 items but runs on until fewer than 14 remain or the commanders run out,
        // so the count is refreshed after each one served.
        for (int c = 0; c <= highestcom && c < MAXCOMS && n.total >= 14; c++) {
            const int u = atlab(c, nation);
            if (u < 0 || dedicated(u)) continue;
            receiveitems(nation, c, rk_any);
            n = countlab(nation);
        }
    }
}
