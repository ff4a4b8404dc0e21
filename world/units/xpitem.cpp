/*
 * Raises unit experience, records which nations know a site, prices the forging of items and puts
 * damage flags into words. The functions do not call one another; they work straight on the shared
 * unit, land and item tables. A negative unit, province or item number is ignored or answered with
 * 0, while one past the end of its table trips fatalif.
 */
#include "world/units/xpitem.h"

#include <algorithm>
#include <array>

#include "world/tables/item.h"
#include "runtime/platform.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr ukey uk_xpgain = static_cast<ukey>(1137);     // percent more (or less) experience
constexpr ukey uk_itemcost1 = static_cast<ukey>(1400);  // percent change of the main path's gems
constexpr ukey uk_itemcost2 = static_cast<ukey>(1401);  // same for the second path

// Gems to forge by path level 0..10.
constexpr std::array<int, 11> gemsbylevel = {0, 5, 10, 15, 25, 40, 60, 80, 100, 120, 140};

int levelcost(int level)
{
    return gemsbylevel[std::clamp(level, 0, 10)];
}

bool sitearg(int lnr, int slot)
{
    return lnr >= 0 && slot >= 0 && slot < LANDSITES;
}

} // namespace

int addxp(int unr, int amount)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "addxp: bad unr");
    unitrec &u = unit[unr];
    if (isfixedmorale(unr)) return u.xp;
    const int a = static_cast<int>(unitattr(unr, uk_xpgain, 1));
    int g = amount;
    // The roll turns the lost fraction into a chance: 5 points at 25 percent make 125, so a roll
    // of 74 still adds 1 and a roll of 75 adds 2. Without it small awards would always round the
    // same way.
    if (a > 0) g += (rndn(100) + amount * a) / 100;
    if (a < 0) g -= (rndn(100) + amount * -a) / 100;
    u.xp = static_cast<int16_t>(std::clamp(u.xp + g, 0, XPMAX));
    return u.xp;
}

void setsiteknown(int nation, int lnr, int slot)
{
    if (!sitearg(lnr, slot)) return;
    fatalif(lnr >= MAXLAND, "setsiteknown: bad lnr");
    // This has to come before the test for negative nations, because -2 would otherwise be taken
    // to mean all of them.
    if (nation == -2) nation = land[lnr].fortowner;
    if (nation < 0) {
        for (int n = 0; n < LANDNATIONS; n++) land[lnr].siteknown[n][slot] = 1;
        return;
    }
    fatalif(nation >= LANDNATIONS, "setsiteknown: bad nation");
    land[lnr].siteknown[nation][slot] = 1;
}

void clearsiteknown(int nation, int lnr, int slot)
{
    if (!sitearg(lnr, slot)) return;
    fatalif(lnr >= MAXLAND, "clearsiteknown: bad lnr");
    if (nation < 0) {
        for (int n = 0; n < LANDNATIONS; n++) land[lnr].siteknown[n][slot] = 0;
        return;
    }
    fatalif(nation >= LANDNATIONS, "clearsiteknown: bad nation");
    land[lnr].siteknown[nation][slot] = 0;
}

int itemgemcost(int inr, int *main, int *second)
{
    if (main) *main = 0;
    if (second) *second = 0;
    if (inr < 1) return 0;
    fatalif(inr >= MAXITEMS, "itemgemcost: bad inr");
    const itemrec &it = item[inr];
    int m = levelcost(it.mainlevel);
    int s = it.path2 >= 0 ? levelcost(it.level2) : 0;
    const int c1 = static_cast<int>(itemattr(inr, uk_itemcost1));
    const int c2 = static_cast<int>(itemattr(inr, uk_itemcost2));
    // The percentage applies before the halving below, and both round on their own: 15 gems at
    // plus 20 percent give 18, and a yearning item then asks 9.
    if (c1 != 0) m = (c1 + 100) * m / 100;
    if (c2 != 0) s = (c2 + 100) * s / 100;
    // A yearning item longs to be made again and asks only half, rounded up.
    if (itemsinplay[inr] == yearningitem) {
        m = (m + 1) / 2;
        s = (s + 1) / 2;
    }
    if (main) *main = m;
    if (second) *second = s;
    return m + s;
}

const char *dmgflagtext(uint64_t flags)
{
    // Each call overwrites the same buffer, so a caller must use or copy the text before asking
    // again. The last word keeps its trailing comma and space.
    static char text[100];
    struct kind { int bit; const char *word; };
    static constexpr kind kinds[] = {
        {6, "ap, "}, {7, "an, "}, {38, "pierce, "}, {39, "blunt, "}, {40, "slash, "},
    };
    text[0] = '\0';
    size_t n = 0;
    for (const kind &k : kinds) {
        if (!((flags >> k.bit) & 1)) continue;
        for (const char *p = k.word; *p && n + 1 < sizeof text; p++) text[n++] = *p;
        text[n] = '\0';
    }
    return text;
}

