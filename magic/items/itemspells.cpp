/*
 * Works out what a commander gains from the items in his slots and how many copies of an item are
 * held. The battle spell and ritual lookups share one walk over the slots, which numbers the
 * spells of the wanted kind from 0 and stops at the n-th, so a caller can list them by raising n
 * until it gets 0. Path boosts, copy counts and the yearning count are separate sums over item
 * attributes, slots, laboratories and nations.
 */
#include "magic/items/itemspells.h"

#include "world/tables/item.h"
#include "world/magic/enchquery.h"
#include "world/tables/spell.h"
#include "world/tables/spellattrs.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/tables/lastrow.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

namespace {

constexpr ukey ik_needpath = static_cast<ukey>(714);
constexpr nkey nk_yearning = static_cast<nkey>(657);
constexpr int ritualeffect = 10000;
constexpr int school_construction = 3;
constexpr int ench_forges = 20;
constexpr int place_waiting = -7;

// The spell the item lets this commander cast, 0 when none.
int itemspell(int cnr, int inr)
{
    // A turned-off item is stored negated, so it fails the first test and grants nothing.
    if (inr < 1 || inr >= MAXITEMS || item[inr].spell[0] == 0) return 0;
    const int64_t need = itemattrdef(inr, ik_needpath, -1);
    // Without the attribute need is -1 and nobody is refused; path 0 is a real requirement.
    if (need >= 0 && gm(cnr, int(need)) < 1) return 0;
    const int s = spellname2nbr(item[inr].spell);
    return s > 0 ? s : 0;
}

int nthitemspell(int cnr, int n, bool rituals)
{
    if (cnr < 0 || n < 0) return 0;
    int count = -1;
    for (int slot = 0; slot < ITEMSLOTS; slot++) {
        const int s = itemspell(cnr, com[cnr].itemslot[slot]);
        if (s <= 0 || (spell[s].effect >= ritualeffect) != rituals) continue;
        if (++count == n) return s;
    }
    return 0;
}

}  // namespace

int gispl(int cnr, int n)
{
    fatalif(cnr >= MAXCOMS, "gispl: bad cnr");
    return nthitemspell(cnr, n, false);
}

int itemritual(int cnr, int n)
{
    fatalif(cnr >= MAXCOMS, "itemritual: bad cnr");
    return nthitemspell(cnr, n, true);
}

int itempathboost(int inr, int path)
{
    if (inr < 1 || inr >= MAXITEMS) return 0;
    // Path 2 sums boostall, boostelements and magicboost + 2, while path 8 gets only boostall and
    // its own key.
    int b = int(itemattr(inr, ukey::boostall));
    if (path == -1 || (path >= 0 && path <= 3)) b += int(itemattr(inr, ukey::boostelements));
    if (path == -1 || (path >= 4 && path <= 7)) b += int(itemattr(inr, ukey::boostsorcery));
    for (int i = 0; i <= 8; i++)
        if (path == -1 || path == i) b += int(itemattr(inr, static_cast<ukey>(keynr(ukey::magicboost) + i)));
    return b;
}

int countitemcopies2(int nation, int inr, int *lab)
{
    int worn = 0;
    for (int c = 0; c <= lastcom(); c++) {
        const int u = com[c].unr;
        // Gods and heroes waiting off the map do not count here.
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr == place_waiting) continue;
        if (nation != -1 && unit[u].owner != nation) continue;
        for (int slot = 0; slot < ITEMSLOTS; slot++)
            if (com[c].itemslot[slot] == inr) worn++;
    }
    int inlab = 0;
    if (nation >= 0 && nation < MAXNATIONS)
        for (int i = 0; i < LABITEMS; i++)
            if (kingdom[nation].labitem[i] == inr) inlab++;
    if (lab) *lab = inlab;
    return worn + inlab;
}

int yearningsources()
{
    int n = 0;
    // Mastery counts once however many nations have it, hence the break.
    for (int k = FIRSTPLAYABLE; k < MAXNATIONS; k++)
        if (kingdom[k].controller > 0 && spellstuff[k].reslevel[school_construction] > 8) {
            n = 1;
            break;
        }
    for (int k = FIRSTPLAYABLE; k < MAXNATIONS; k++)
        if (kingdom[k].controller > 0) n += nationdefattrsum(k, nk_yearning, 1, 0);
    // Several such enchantments at once still add just 1.
    if (findench(ench_forges, -1, -1) >= 0) n += 1;
    return n;
}
