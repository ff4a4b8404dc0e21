/*
 * Turns a unit's monster type, attributes, owner and province into the numbers used outside
 * battle, such as stealth, upkeep, ageing, siege and patrol strength. Most functions pass checkunr
 * first, start from a type flag or a basic value like strength, then add attribute bonuses and
 * clamp the result. Where a _with form exists, it and the plain form end in the same code, so both
 * give one answer as long as the caller passes the values the plain form would look up. The order
 * of adding, halving and clamping is part of each result.
 */
#include "world/units/unitstrat.h"

#include <algorithm>
#include <climits>

#include "world/magic/enchquery.h"
#include "runtime/exit.h"
#include "world/tables/attrkeys.h"
#include "world/units/combatval.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/units/itemslots.h"
#include "world/tables/moncost.h"
#include "world/units/sprlabels.h"
#include "world/units/monage.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/nations/nation.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/typeattrs.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"

namespace {

constexpr nkey nk_siteageing = nkey::site713;
constexpr nkey nk_sitenoageing = nkey::site382;
constexpr int en_timeless = 141;

// A uses the full attribute lookup, A0 below the _nofx one that leaves effects out; exchanging
// them changes the answer for a unit under an effect.
int A(int unr, ukey k)
{
    return static_cast<int>(unitattr(unr, k, 1));
}

int A0(int unr, ukey k)
{
    return static_cast<int>(unitattr_nofx(unr, k, 1));
}

const monrec &typeof_(int unr)
{
    const int mnr = unit[unr].mnr;
    return monster[mnr >= 0 && mnr < monstercap ? mnr : 0];
}

bool checkunr(int unr, const char *bad)
{
    // A negative number is an ordinary "no unit" and lets the caller answer 0; one past the table
    // stops the program. Either way unit[] is not indexed out of range.
    if (unr < 0) return false;
    fatalif(unr >= MAXUNITS, bad);
    return true;
}

}  // namespace

int getstealth(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "gs: bad unr");
    const monrec &m = typeof_(unr);
    int s = (m.flags & mf_stealthy) ? ((m.flags & mf_glamour) ? 65 : 40) : 0;
    s += A(unr, ukey::stealthy);
    // Leaving here keeps stealthboost from making a unit stealthy that was not so before: it only
    // improves a positive value.
    if (s <= 0) return s;
    s += A(unr, ukey::stealthboost);
    const int lnr = unit[unr].lnr;
    if (powerbonus(unr) == 0 || lnr < 0) return s;
    // Magic in the land hides the powerful; drain exposes them.
    return s - 5 * getscale(lnr, sc_drain);
}

int getupkeep(int unr)
{
    if (!checkunr(unr, "getupkeep: bad unr")) return 0;
    const unitrec &u = unit[unr];
    return getupkeep_with(unr, gmcround(u.mnr, u2c(unr) >= 0 ? 1 : 0, u.lnr));
}

int getupkeep_with(int unr, int base)
{
    if (!checkunr(unr, "getupkeep: bad unr")) return 0;
    const unitrec &u = unit[unr];
    int p = base;
    // The flat addition comes before the halvings and shares in them: a base of 30 plus 10 makes
    // 20 for a sacred unit, 10 if it is a slave too.
    p += A(unr, ukey::addupkeep);
    if (issacred(unr)) p = p / 2;
    if (p > 0 && A(unr, ukey::slave) > 0) p = p / 2;
    if (u.homelnr == -2 || isgod(unr)) return 0;
    return std::max(p, 0);
}

namespace {

int undyingof(int unr, bool blessed, int64_t undying)
{
    const int b = blessed ? kingdomattr(unit[unr].owner, nk_blessdtv) : 0;
    return std::max(0, b + static_cast<int>(undying));
}

}  // namespace

int getundying(int unr)
{
    if (!checkunr(unr, "getundying: bad unr")) return 0;
    return undyingof(unr, isblessed(unr), unitattr(unr, ukey::undying, 1));
}

int undying_with(int unr, bool blessed, int64_t undying)
{
    if (!checkunr(unr, "getundying: bad unr")) return 0;
    return undyingof(unr, blessed, undying);
}

int regenhp(int unr)
{
    if (!checkunr(unr, "regenhp: bad unr")) return 0;
    const int r = getregenpct(unr);
    if (r < 1) return 0;
    // Undying points do not regenerate, and the share is rounded up: 10 percent of 18 maximum less
    // 3 undying is 1.5, giving 2.
    return (r * (getmaxhp(unr) - getundying(unr)) + 99) / 100;
}

int getagingrate(int unr)
{
    if (!checkunr(unr, "getagingrate: bad unr")) return 0;
    const unitrec &u = unit[unr];
    const int o = unr <= highestunit ? u.owner : -1;
    const int lnr = u.lnr;
    int t = speedpct(unr) + gf2(lnr, nk_siteageing, 1, 1, 1, 0);
    int r = A(unr, ukey::noaging);
    // A sacred unit takes the larger of its own value and the nation's blessing, not their sum;
    // land and sites add on top. With a rate of 100 and 75 taken off, 25 remains, which the
    // enchantment cuts to 6.
    if (issacred(unr)) r = std::max(r, kingdomattr(o, nk_blessaging));
    r += provattr(lnr, u.owner, ukey::noagingland, 1) + gf2(lnr, nk_sitenoageing, 1, 1, 1, 0);
    if (r >= 1) t -= r;
    if (lnr >= 0 && findench(en_timeless, lnr, -1) >= 0) t = t / 4;
    return std::max(t, 0);
}

int getunitmaxage(int unr)
{
    if (!checkunr(unr, "getunitmaxage: bad unr")) return 0;
    const int mnr = unit[unr].mnr;
    if (mnr < 0) return 0;
    const int a = getmaxage(mnr);
    const int cnr = u2c(unr);
    if (cnr < 0) return a;
    // The cap of 250 limits only the path bonus, not the age itself. The first matching type flag
    // below picks the path. For a living type of age 50, level 2 in path 6 adds 50 and level 3 in
    // path 0 takes 6.
    const int n = std::min(a, 250);
    const uint64_t f = monster[mnr].flags;
    // A mage's own path keeps its body going.
    if (f & mf_undead) return a + n * gm(cnr, 5) / 2;
    if (f & mf_demon) return a + n * gm(cnr, 8) / 2;
    if (f & mf_inanimate) return a + n * gm(cnr, 3) / 2;
    const int regen = monattr(mnr, ukey::regeneration) >= 1 ? 2 * n : 0;
    return a + regen + n * gm(cnr, 6) / 2 - (n < 40 ? 1 : n / 20) * gm(cnr, 0);
}

namespace {

// The type's bit each survival key grants, in the order of survivalkeys.
constexpr uint64_t survivalbits[6] = {mf_mountainsurvival, mf_swampsurvival, mf_forestsurvival,
                                      mf_wastesurvival,    mf_snow,          mf_swimming};

uint64_t typeflags2(int unr)
{
    const int mnr = unit[unr].mnr;
    bugcheck(mnr < 0, "gr: bad mnr %d", mnr);
    return monster[mnr < monstercap ? mnr : 0].flags;
}

uint64_t grantflags(int unr, uint64_t w, const int64_t *v, const uint64_t *bits, int n)
{
    for (int i = 0; i < n; i++)
        if (static_cast<int>(v[i]) > 0) w |= bits[i];
    if (unit[unr].flags & (uint64_t{1} << 52)) w |= mf_float;
    return w;
}

}  // namespace

uint64_t getmonflags2(int unr)
{
    if (!checkunr(unr, "getmonflags2: bad unr")) return 0;
    const uint64_t w = typeflags2(unr);
    // Only the survivals the type lacks are asked, all in one walk.
    ukey keys[6];
    // bits is filled alongside keys, so that grantflags can pair each value with its bit by index.
    // With n at 0 v stays unset and is not read.
    uint64_t bits[6];
    int n = 0;
    for (int i = 0; i < 6; i++)
        if (!(w & survivalbits[i])) {
            keys[n] = survivalkeys[i];
            bits[n++] = survivalbits[i];
        }
    int64_t v[6];
    if (n > 0) unitattrs(unr, keys, ~0u, n, 1, v);
    return grantflags(unr, w, v, bits, n);
}

uint64_t monflags2_with(int unr, const int64_t *v)
{
    if (!checkunr(unr, "getmonflags2: bad unr")) return 0;
    // A bit the type has already stays whatever the unit's value of its key.
    return grantflags(unr, typeflags2(unr), v, survivalbits, 6);
}

int castledefvalue(int unr)
{
    if (!checkunr(unr, "castledefvalue: bad unr")) return 0;
    const int s = getstr(unr);
    int d = s * s;
    if (canflymounted(unr, 0) >= 1) d *= 2;
    // Fixed morale cuts to an eighth and skips the other reductions. Strength 10 gives 100, which
    // ends as 5; halved as an undisciplined unit it is 50 and ends as 3.
    if (isfixedmorale(unr)) {
        d = (d + 4) / 8;
    } else {
        const int mnr = unit[unr].mnr;
        if ((typeof_(unr).flags & mf_animal) && nbrslots(-1, mnr, 1) < 1) d = (d + 1) / 2;
        if (A0(unr, ukey::undisciplined) > 0) d = (d + 1) / 2;
    }
    return std::max((d + 10) / 20, 1) + 5 * A(unr, ukey::castledef);
}

int siegevalue(int unr)
{
    const int s = getstr(unr);
    const int f = unr >= 0 ? canflymounted(unr, 0) : 0;
    const int d = ((f >= 1 ? 2 * s * s : s * s) + 5) / 10;
    return std::max(d, 1) + 10 * (unr >= 0 ? A(unr, ukey::siegebonus) : 0);
}

int getpatrolvalue(int unr)
{
    if (!checkunr(unr, "getpatrolvalue: bad unr")) return 0;
    int b, c;
    if (unit[unr].master == -2) {
        // A mount group patrols as well as its keenest member.
        b = INT_MIN;
        // INT_MIN marks that no member was found, in which case the unit answers for itself. The
        // best precision and the best bonus may come from different members.
        c = INT_MIN;
        for (int i = 0; i < 10; i++) {
            const int m = mountgroupmbr(unr, i);
            if (m == -1) break;
            b = std::max(b, getprec(m));
            c = std::max(c, 20 * static_cast<int>(unitattr(m, ukey::patrolbonus, 1)));
        }
        if (b == INT_MIN) b = getprec(unr);
        if (c == INT_MIN) c = 20 * A(unr, ukey::patrolbonus);
    } else {
        b = getprec(unr);
        c = 20 * A(unr, ukey::patrolbonus);
    }
    // Flight replaces map move by a flat 30. Doubling for commanders and halving for the
    // undisciplined touch b only: precision 10, move 16 and one patrolbonus give 46, for a
    // commander 72, for an undisciplined unit 33.
    b += canflymounted(unr, 0) ? 30 : getmountedmapmove(unr);
    if (u2c(unr) >= 0) b *= 2;
    if (A0(unr, ukey::undisciplined) >= 1 || isfixedmorale(unr)) return c + (b + 1) / 2;
    return c + b;
}

int us(int unr)
{
    if (!checkunr(unr, "us: bad unr")) return 0;
    const unitrec &u = unit[unr];
    if (u.hp <= 0) return 0;
    fatalif(u.mnr < 0 || u.mnr >= monstercap, "us: bad m");
    const monrec &m = monster[u.mnr];
    const int a = A0(unr, ukey::appetite);
    int c = 0;
    // A non-zero appetite makes even a unit that need not eat consume supply. Size 4 eats 3, an
    // animal of that size 1.
    if (a != 0 || (!(m.flags & mf_neednoteat) && A(unr, ukey::neednoteat) < 1)) {
        const int size = getsize(unr);
        int v = a + size;
        if (v > 1) v -= 1;
        if (m.flags & mf_animal) v /= 2;
        c = std::max(v, 0);
    }
    return c - 3 * A(unr, ukey::supplybonus);
}

int getshapeform(int unr)
{
    if (!checkunr(unr, "getshapeform: bad unr")) return 0;
    const int mnr = unit[unr].mnr;
    if (mnr < 0 || mnr >= monstercap) return 0;
    int v = monster[mnr].spr;
    if (unit[unr].flags2 & (uint64_t{1} << 49)) {
        // unmountedspr is a label that monsprnbr must translate, while unmountedspr1 is used
        // directly; with neither set the type's own picture stays.
        const int lab = monattr(mnr, ukey::unmountedspr);
        const int plain = monattr(mnr, ukey::unmountedspr1);
        if (lab >= 1)
            v = monsprnbr(lab);
        else if (plain >= 1)
            v = plain;
    }
    if (mnr == mon_projection) {
        const int shown = static_cast<int>(getunitfx(unr, ukey::projectionshape));
        if (shown > 0 && shown < monstercap) v = monster[shown].spr;
    }
    return v;
}

int spellpen(int unr, int path, int level)
{
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS || path < 0 || path > 9) return 0;
    // Only half the surplus over the spell's level counts, cut towards zero: path 5 at level 2
    // gives 1 before the pen attribute.
    return (gm(u2c(unr), path) - level) / 2 + A(unr, ukey::pen);
}

int getformationfighter(int unr)
{
    if (!checkunr(unr, "getformationfighter: bad unr")) return 0;
    // Every step on the field asks this of every unit in the squares it
    // looks at. A unit that leads nobody, carries nothing and rides with no
    // master has it from its type's list alone: effects and battle states
    // do not count here, and no type flag raises it.
    const unitrec &u = unit[unr];
    int v;
    // The hit point test makes an exception for dyingunit, which keeps its type's value at 0 hit
    // points.
    if (typeonly(u))
        v = u.hp > 0 || unr == dyingunit ? monattr_raw(u.mnr, ukey::formationfighter, 0) : 0;
    else
        v = A0(unr, ukey::formationfighter);
    return formationvalue(v, unit[unr].flags);
}

int getunitnation(int unr)
{
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS) return -1;
    return unit[unr].owner;
}
