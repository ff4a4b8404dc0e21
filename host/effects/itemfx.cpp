// "Magic item effects": what the items a commander wears, and his own
// monster type, do to him each month.
#include <algorithm>
#include <cstdint>

#include "battle/magic/hitunit.h"
#include "units/pickers.h"
#include "host/effects/effects.h"
#include "host/phases/phases.h"
#include "host/scenes/monass.h"
#include "host/provinces/provops.h"
#include "units/unitfx.h"
#include "magic/spells/magicpaths.h"
#include "battle/units/monchange.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/fortvals.h"
#include "world/messages/newmsg.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/item.h"
#include "world/tables/monster.h"
#include "world/units/affliction.h"
#include "world/units/monage.h"
#include "world/units/montype.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/xpitem.h"
#include "world/units/combatval.h"
#include "world/units/unitindex.h"

namespace {

constexpr int MON_WEREWOLF = 633;
constexpr int MON_HORRORASSASSIN = 135;
constexpr int PLACE_LOST = -11;

int carried(int cnr)
{
    int n = 0;
    for (int p = 0; p < 9; p++) n += com[cnr].gems[p];
    return n;
}

// fmt must take four integers in this order: commander, path, amount, owner.
void getgems(int cnr, int path, int amount, const char *fmt)
{
    const int u = com[cnr].unr;
    dbg(fmt, cnr, path, amount, unit[u].owner);
    addcomgems(cnr, path, amount, 1);
}

// One (key, value) pair; 1 when the source's other pairs must not be read.
int itempair(int cnr, int inr, int slot, int64_t key, int64_t value)
{
    const int u = com[cnr].unr;
    unitrec &x = unit[u];
    const int lnr = x.lnr;
    // Places of 0 and below are no provinces, so the cases below index land and landmap only once
    // this holds.
    const bool inprov = lnr > 0;
    switch (key) {
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: case 38: case 63: case 64: {
        // Keys 30 to 38 name path 0 to 8 directly (34 gives path 4); 63 draws among paths 0 to 3
        // and 64 among 4 to 7, anew each month.
        const int path = key == 63 ? rndn(4) : key == 64 ? 4 + rndn(4) : int(key - 30);
        if (offmapplace(lnr)) return 0;
        // Attribute 50 of the item is a terrain mask: one shared bit with the province's terrain
        // and the item yields nothing. Pairs of the monster type come with inr 0 and skip this
        // test.
        if (inprov && inr > 0 && (uint64_t(itemattr(inr, static_cast<ukey>(50))) & landmap[lnr].terrain)) return 0;
        getgems(cnr, path, int(value),
                key == 63 ? "cnr %d getelvis %d %d (ng %d)\n" : key == 64 ? "cnr %d getsovis %d %d (ng %d)\n"
                                                               : "cnr %d getvis %d %d (ng %d)\n");
        return 0;
    }
    case 114: addxp(u, int(value)); return 0;
    case 262:
        if (rndn(100) < value && !isfixedmorale(u)) hitunit_s(-1, u, 261, 600, 0, 1, -1, -1);
        return 0;
    case 119:
        // The value is the percent chance here, and a monster of size 6 or more is spared.
        if (rndn(100) < value && !ispolyimmune(u) && !(monrow(x.mnr).flags & (uint64_t{1} << 30)) &&
            !(monrow(x.mnr).flags & (uint64_t{1} << 5)) && monsize(x.mnr) < 6) {
            dbg("  %s has become a werewolf\n", com[cnr].name);
            setunitmonster(u, MON_WEREWOLF, 0);
        }
        return 0;
    case 257:
        // Here the value is the monster to become, so the chance is a fixed 3 percent.
        if (rndn(100) < 3 && !ispolyimmune(u) && !(monrow(x.mnr).flags & (uint64_t{1} << 30))) {
            dbg("  %s has been polymorphed\n", com[cnr].name);
            setunitmonster(u, int(value), 0);
        }
        return 0;
    case 120: case 136: case 137: case 1077: {
        // The value is a chance for some keys and a monster for others. 120 and 136 use it as the
        // percent; 137 and 1077 use it as the assassin's monster number, 137 at 10 percent and
        // 1077 at the wearer's effect 261 less 10, at most 25. An effect of 30 gives 20 percent,
        // 50 gives 25, and 10 or less gives no attempt.
        int chance = int(value), mnr = int(value);
        if (key == 120) mnr = -1;
        else if (key == 136) mnr = MON_HORRORASSASSIN;
        else if (key == 137) chance = 10;
        else chance = std::min<int>(25, int(getunitfx(u, static_cast<ukey>(261))) - 10);
        if (rndn(100) < chance) {
            dbg("  a magic assassination attempt on %s\n", com[cnr].name);
            // The assassin's small battle is one of the host step's scenes.
            monass(cnr, mnr, 1, "", -1, 0, 0);
        }
        return 0;
    }
    case 225:
        if (!inprov) return 0;
        // These are draws, not victims: nothing here keeps a unit from being drawn twice, and a
        // draw that finds nobody is passed over.
        for (int i = 0; i < value; i++) {
            const int r = randomunit(lnr, x.owner, -1);
            if (r >= 0) unit[r].affl |= afflmask(1);
        }
        return 0;
    case 263:
        if (!inprov) return 0;
        for (int i = 0; i < value; i++) {
            const int r = randomunit(lnr, -1, -1);
            // The draw is not limited to the wearer's nation, and a draw that hits the wearer is
            // wasted, not repeated.
            if (r >= 0 && r != u) hitunit_s(-1, r, int64_t(afflmask(af_feebleminded)), 11, 0, 1, -1, -1);
        }
        return 0;
    case 290: {
        if (offmapplace(lnr)) return 0;
        dbg("cnr %d getfevergems %d\n", cnr, int(value));
        // Only a diseased commander with fewer than 30 gems over all nine paths gets any; the
        // limit is tested before the gift, which may carry him past it.
        if (carried(cnr) >= 30 || !(x.affl & afflmask(af_diseased))) return 0;
        // The chance grows with missing hit points: 3 or more always pay, 2 pay at 50 percent, 1
        // at 25 and full health at 10. With 10 of 12 left the chance is 50.
        const int below = getmaxhp(u) - x.hp;
        bool get = below >= 3;
        if (!get) get = below == 2 ? rndn(100) < 50 : below == 1 ? rndn(100) < 25 : rndn(100) < 10;
        if (get) addcomgems(cnr, 0, int(value), 1);
        return 0;
    }
    case 311:
        if (inprov && rndn(100) < value) {
            const int m = newmsg(-1, x.owner, 1, lnr);
            t2msg(m, "Suddenly %s was lost in time and space.", com[cnr].name);
            // The place changes before unitplaced is called for the unit. The commander's later
            // pairs are still read, but those that need a province now do nothing.
            x.lnr = PLACE_LOST;
            unitplaced(u);
            com[cnr].hostorder = 0;
        }
        return 0;
    case 312: addunitfx(u, static_cast<ukey>(309), rndn(int(value) + 1), fx_add); return 0;
    case 315: {
        // The wearer's own province is spared; an unowned one is not, though then nobody gets the
        // message.
        if (!inprov || land[lnr].owner == x.owner) return 0;
        // Each living unit in the province rolls for itself, whoever owns it, the wearer included.
        for (int r = 0; r <= highestunit && r < MAXUNITS; r++)
            if (unit[r].hp > 0 && unit[r].lnr == lnr && rndn(100) < value)
                addunitfx(r, static_cast<ukey>(309), drnsum(6, 2), fx_add);
        // Asks for one percent of the population, rounded down, so below 100 nobody dies. One
        // count stands for ten people: 2500 asks for 25, told as 250 when all are taken.
        const int dead = takepop(lnr, land[lnr].population / 100, 50);
        const int o = land[lnr].owner;
        if (o >= 0) {
            const int m = newmsg(-1, o, 1, lnr);
            t2msg(m,
                  "People in %s are rambling about strange dreams, the stars and R'lyeh. Madness has struck the "
                  "province and %d people have died.",
                  land[lnr].name, dead * 10);
        }
        return 0;
    }
    case 1439:
        if (getoldage(u) > 0 && !isinanimate(u) && !isfixedmorale(u)) {
            const int m = newmsg(-1, x.owner, 2, cnr);
            t2msg(m, "Suddenly the smell of the golden apple became irresistable and %s ate it. %s is now %d years "
                     "younger.",
                  com[cnr].name, com[cnr].name, int(value));
            x.age = int16_t(std::max(0, x.age - 10));
            // The apple is used up, and the 1 returned keeps hmi_com from reading further pairs of
            // an item that is gone. A pair of the monster type has slot -1 and nothing to empty.
            if (slot >= 0) com[cnr].itemslot[slot] = 0;
            return 1;
        }
        return 0;
    default: return 0;
    }
}

}  // namespace

// Feeds the pairs of the worn items, then those of the commander's own type, to itempair one at a
// time. Any pair may kill him, so each loop tests his hit points again before going on.
void hmi_com(int cnr)
{
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return;
    fatalif(unit[u].mnr < 0, "hmi: bad m");
    // The last three item numbers met, newest first. Empty slots do not shift them, and the
    // starting zeros match nothing because only numbers above 0 are compared. Slots holding 7, 7,
    // 0, 12 let 7 and 12 act once each.
    int prev[3] = {0, 0, 0};
    for (int s = 0; s < ITEMSLOTS && unit[u].hp > 0; s++) {
        const int inr = com[cnr].itemslot[s];
        if (inr <= 0) continue;
        // An item that fills several slots acts once.
        const bool again = inr == prev[0] || inr == prev[1] || inr == prev[2];
        prev[2] = prev[1];
        prev[1] = prev[0];
        prev[0] = inr;
        if (again || inr >= MAXITEMS) continue;
        for (int a = 0; a < itemattrcap && item[inr].attr[a].key != 0 && unit[u].hp > 0; a++)
            if (itempair(cnr, inr, s, item[inr].attr[a].key, item[inr].attr[a].value)) break;
    }
    // Looked up after the items, since one of them may have changed his monster: the pairs of the
    // new type then act in the same month. The row stays fixed through the loop below, even if a
    // pair changes the type again.
    const monrec &m = monrow(unit[u].mnr);
    for (int a = 0; a < monattrcap && m.attr[a].key != 0 && unit[u].hp > 0; a++)
        if (itempair(cnr, 0, -1, m.attr[a].key, m.attr[a].value)) break;
}

void host_magicitems()
{
    dbg2("host: hmi\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) hmi_com(c);
}
