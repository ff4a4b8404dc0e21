#include "units/batitems.h"

#include "world/tables/item.h"
#include "magic/items/itemuse.h"
#include "units/unitfx.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/tables/lifekeys.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"


namespace {

constexpr uint64_t bits(std::initializer_list<int> list)
{
    uint64_t w = 0;
    for (int b : list)
        w |= uint64_t{1} << b;
    return w;
}

constexpr uint64_t range(int lo, int hi)
{
    uint64_t w = 0;
    for (int b = lo; b <= hi; b++)
        w |= uint64_t{1} << b;
    return w;
}

// What outlasts a battle: lasting wounds and curses, a unit's own powers
// and the rider and mount marks.
constexpr uint64_t keepaffl = range(0, 2) | bits({12}) | range(18, 26) | range(30, 33) | bits({37, 39}) |
                              range(41, 49);
constexpr uint64_t keepflags = bits({25}) | range(32, 35) | bits({42, 45, 53});
constexpr uint64_t keepflags2 = bits({10, 22, 23, 26, 30, 31, 41}) | range(47, 53);

constexpr ukey battlefx[] = {lk::fx1064, ukey::fireres, ukey::poisonres, ukey::coldres,
                             ukey::shockres, ukey::defquarter, lk::fx186, lk::fx580,
                             lk::fx255, lk::fx250, lk::fx299, lk::fx667, lk::fx1096};
// A unit without effects holds none of them (key 0 alone would clear the
// empty slots' values).
constexpr bool nokeyzero()
{
    for (ukey k : battlefx)
        if (keynr(k) == 0) return false;
    return true;
}
static_assert(nokeyzero(), "every battle effect has a key");

}  // namespace

void clearbateffects(int unr)
{
    if (unr < 0 || unr >= MAXUNITS)
        return;
    unitrec &u = unit[unr];
    u.affl &= keepaffl;
    uint64_t keep = keepflags;
    if (unitattr(unr, lk::keepunseen, 0) > 0)
        keep |= ufbit(30);
    u.flags &= keep;
    uint64_t keep2 = keepflags2;
    if (unitattr(unr, lk::twistfate, 0) > 0)
        keep2 |= ufbit(uf2_twistfate);
    u.flags2 &= keep2;
    // Most units hold no effect at all: none of the battle's keys to clear.
    if (!noeffects(u))
        for (ukey k : battlefx)
            clearunitfx(unr, k);
    u.falsedamage = 0;
    enforceben(unr);
}

void removeitemflags(int cnr, int inr)
{
    if (cnr < 0 || inr < 1)
        return;
    fatalif(cnr >= MAXCOMS, "removeitemflags: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS)
        return;
    const itemrec &it = itemrow(inr);
    unit[u].flags &= ~it.flags;
    unit[u].flags2 &= ~it.flags2;
}

void dropitem(int unr, int inr, int nation, int mode)
{
    if (inr < 1 || inr >= MAXITEMS || mode == 0)
        return;
    const itemrec &it = item[inr];
    if (it.flags2 & ufbit(9))
        return;
    // Two draws decide whether anyone may pick the item up: a cursed item
    // is free to most, and the greater the item the likelier it is free.
    bool free = false;
    if ((it.affl & ufbit(15)) && rndn(100) < 90)
        free = true;
    if (rndn(100) < 15 * (it.constlevel + 1))
        free = true;
    if (mode == 1) {
        if (lostitemhi >= LOSTITEMS - 1)
            return;
        if (!free && nation < 0)
            return;
        lostitemhi++;
        lostitem[lostitemhi] = static_cast<int16_t>(inr);
        lostitemnation[lostitemhi] = static_cast<int16_t>(free ? -1 : nation);
        return;
    }
    if (mode == 2 && unr >= 0 && unr < MAXUNITS) {
        const int lnr = unit[unr].lnr;
        if (lnr >= 0 && lnr < MAXLAND && land[lnr].fortowner == nation && land[lnr].lab > 0)
            addlabitem(nation, inr, 0);
    }
}
