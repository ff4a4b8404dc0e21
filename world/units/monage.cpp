/*
 * Settles how long a type lives, how old a unit begins, how far past its life it is, and whether
 * an immortal can reform. getmaxage gives the life in years from the type alone, and the other age
 * methods build on it: startage with the type's own paths, startagemagic and getoldage with the
 * commander's magic and the unit's attributes. canreform stands apart and reads the unit's land,
 * home and afflictions.
 */
#include "world/units/monage.h"

#include <algorithm>

#include "world/battle/battlefield.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/units/monpath.h"
#include "world/provinces/plane.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/tables/monster.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/provinces/sites.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/tables/worldrecs.h"

namespace {

constexpr ukey k_magicage = ukey::ageing;   // percent of the magic years taken
constexpr ukey k_eraage = ukey::cost673;    // years added per later era
constexpr nkey nk_agingsite = static_cast<nkey>(713);
constexpr nkey nk_noagingsite = static_cast<nkey>(382);
constexpr int ench_timeslow = 141;
constexpr uint64_t sa_slayedsoul = uint64_t{1} << 49;

enum : int { p_fire = 0, p_earth = 3, p_death = 5, p_nature = 6, p_blood = 8, p_holy = 9 };

const monrec &row(int mnr) { return monster[mnr]; }

bool has(int mnr, uint64_t f) { return (row(mnr).flags & f) != 0; }

// The years that sorcery (g levels, *e) and priesthood (h levels, *f) add
// to a life of m years, and the share of the larger a type takes.
int magicyears(int m, int g, int h, int p, int *eo = nullptr, int *fo = nullptr)
{
    int e, f;
    // A life of 50 with g 3 and h 0 gives e = 3 * 50 / 7 = 21, of which a p of 50 takes 11,
    // rounded to nearest. A p below 1 takes the whole.
    if (m < 400) {
        int mm = std::max(m, 40);
        if (m < 200) {
            f = h * mm / 5;
            e = g * mm / 7;
        } else {
            f = h * mm / 6;
            e = g * mm / 9;
        }
    } else {
        int l = std::clamp(m, 40, 750);
        f = l * h / 8;
        e = l * g / 12;
    }
    if (eo)
        *eo = e;
    if (fo)
        *fo = f;
    int x = std::max(f, e);
    return p >= 1 ? (x * p + 50) / 100 : x;
}

}  // namespace

int getmaxage(int mnr)
{
    if (mnr < 0)
        return 0;
    fatalif(mnr >= monstercap, "getmaxage: bad mnr");
    const monrec &t = row(mnr);
    // The four keys the life span reads take their first value in the
    // type's list; none of them gains anything from the type's flags, so one
    // look through the list answers them all.
    int maxage = 0, startdom = 0, pathcost = 0, divine = 0;
    bool seen[4] = {};
    for (int i = 0; i < monattrcap && t.attr[i].key != 0; i++) {
        const int64_t k = t.attr[i].key;
        const int v = int32_t(t.attr[i].value);
        if (k == keynr(ukey::maxage) && !seen[0]) {
            maxage = v;
            seen[0] = true;
        } else if (k == keynr(ukey::startdom) && !seen[1]) {
            startdom = v;
            seen[1] = true;
        } else if (k == keynr(ukey::pathcost) && !seen[2]) {
            pathcost = v;
            seen[2] = true;
        } else if (k == keynr(ukey::divinebeing) && !seen[3]) {
            divine = v;
            seen[3] = true;
        }
    }
    int m = maxage;
    // The tests run in order and the first that fits decides, so an undead demon gets 1000 years
    // as a demon. An animal of size 3 gets 12 years with mr 5 or less, else 24.
    if (m <= 0) {
        if (t.flags & mf_demon)
            m = 1000;
        else if (t.flags & mf_undead)
            m = (t.flags & mf_ethereal) ? 1000 : 500;
        else if (t.flags & mf_inanimate)
            m = 200 * t.size;
        else if (t.flags & mf_ethereal)
            m = 150;
        else if (t.flags & mf_heal)
            m = 90;
        else if (t.flags & mf_animal)
            m = t.mr <= 5 ? 4 * t.size : 8 * t.size;
        else
            m = 50;
    }
    // Lengthens a life named by the type as well as a default one, 50 to 75, but not the floors
    // set below.
    if (t.flags & mf_coldblood)
        m += m / 2;
    const int dom = startdom;
    // These are floors and never shorten a life. A startdom above 1 gives 5000; otherwise a
    // startdom of 1 or a pathcost above 0 gives 500, or 1000 from size 8 up.
    if (dom > 0 || pathcost > 0) {
        if (dom > 1)
            m = std::max(m, 5000);
        else if (t.size < 8)
            m = std::max(m, 500);
        else
            m = std::max(m, 1000);
    } else if (divine > 0) {
        m = std::max(m, 1000);
    }
    return m;
}

int startage(int mnr, int mode)
{
    if (mnr < 0)
        return 20;
    fatalif(mnr >= monstercap, "startage: bad mnr");
    const monrec &t = row(mnr);
    int m = getmaxage(mnr);
    // A life of 50 starts at 16 + 4 = 20, the same age given when there is no type; a life of 9
    // starts at 4.
    int a = m / 3 + (m < 11 ? 1 : 4);
    if (mode > 0)
        a += magicyears(m, monpath(mnr, 53), monpath(mnr, p_holy), monattr(mnr, k_magicage));
    int c = std::min(m, 100);
    if (t.flags2 & m2_goodleader)
        a += c / 10;
    else if (t.flags2 & m2_expertleader)
        a += c / 5;
    else if (t.flags2 & m2_superiorleader)
        a += c / 2;
    int o = monattr(mnr, ukey::older);
    a += o;
    if (o == 0 && t.rpcost > 499) {
        // Costly recruits are seasoned: the dearer in gold for their
        // recruitment points, the older.
        int x = (t.rpcost + 500) / 1000;
        // A gcost above 5000 counts less 10000, so 10012 is 12 gold. With x = 10 that gives (120 -
        // 100) / 10 = 2 years. The rpcost test above keeps x at 1 or more for the division.
        int gold = t.gcost > 5000 ? t.gcost - 10000 : t.gcost;
        int d = (10 * gold - 10 * x) / x;
        a += std::clamp(d, -5, 5);
    }
    // A fixed start age replaces all the years gathered so far, and a negative one means 0; era
    // and random years still come on top.
    int s = monattr(mnr, ukey::startage);
    if (s != 0)
        a = s < 0 ? 0 : s;
    int q = monattr(mnr, k_eraage);
    // One draw of 75 to 124 percent serves all eras: q = 10 gives 7 to 12 years for each era after
    // the first.
    if (q != 0 && gameinfo.era > 1)
        a += q * (rndn(50) + 75) / 100 * (gameinfo.era - 1);
    int r = monattr(mnr, ukey::addrandomage);
    if (r != 0)
        a += mode == 2 ? r / 3 : drn(r);
    return a < 1 ? 0 : a;
}

int startagemagic(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "startagemagic: bad unr");
    dbg("startagemagic for %s\n", unitname(unr));
    int cnr = u2c(unr);
    int mnr = unit[unr].mnr;
    if (cnr < 0 || mnr < 0)
        return 0;
    fatalif(mnr >= monstercap, "startagemagic: bad mnr");
    if (monattr(mnr, ukey::startage) != 0)
        return 0;
    int m = getmaxage(mnr);
    int g = gm(cnr, 53), h = gm(cnr, p_holy);
    int p = monattr(mnr, k_magicage);
    int e = 0, f = 0;
    int x = magicyears(m, g, h, p > 0 ? p : 0, &e, &f);
    int t = 0, r = 0;
    if (x >= 1) {
        const unitrec &u = unit[unr];
        int l = u.lnr;
        bool inland = l >= 0;
        t = speedpct(unr) + (inland ? gf2(l, nk_agingsite, 1, 1, 1, 0) : 0);
        int o = (int)unitattr(unr, ukey::noaging, 1);
        if (issacred(unr))
            o = std::max(o, kingdomattr(u.owner, nk_blessaging));
        o += inland ? gf2(l, nk_noagingsite, 1, 1, 1, 0) : 0;
        int v = inland ? provattr(l, u.owner, ukey::noagingland, 1) : 0;
        // t is the percentage of the magic years that counts. From 100, protection of 50 leaves
        // 50, the enchantment cuts that to 12, and 21 years become 2.
        if (v + o >= 1)
            t -= v + o;
        if (inland && findench(ench_timeslow, l, -1) >= 0)
            t /= 4;
        r = x * std::max(t, 0) / 100;
    }
    dbg("startagemagic: %d %d (ym %d, ar %d)\n", e, f, p, t);
    return r;
}

int getoldage(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "getoldage: bad unr");
    int mnr = unit[unr].mnr;
    if (mnr < 0 || mnr >= monstercap)
        return 0;
    int m = getmaxage(mnr);
    int cnr = u2c(unr);
    const int a = unit[unr].age;
    if (cnr >= 0) {
        // Mages who master the magic of their own kind stave off age. Path
        // levels and regeneration only add years (Fire alone takes some):
        // one still younger than his life without them is not old, and the
        // paths need not be asked (a life of no years aside).
        int n = std::min(m, 250);
        if (has(mnr, mf_undead | mf_demon | mf_inanimate)) {
            if (n >= 0 && a < m)
                return 0;
            // n caps what a path level is worth: an undead with a life of 500 and death 4 gains 4
            // * 250 / 2 = 500 years. Undead is tested first, so an undead demon goes by death.
            if (has(mnr, mf_undead))
                m += gm(cnr, p_death) * n / 2;
            else if (has(mnr, mf_demon))
                m += gm(cnr, p_blood) * n / 2;
            else
                m += gm(cnr, p_earth) * n / 2;
        } else {
            // Fire shortens life, so it must already count in the early return below: with n = 50,
            // three levels cost 3 * 2 = 6 years.
            const int fire = gm(cnr, p_fire) * (n < 40 ? 1 : n / 20);
            if (n >= 0 && a < m - fire)
                return 0;
            if (unitattr(unr, ukey::regeneration, 1) >= 1)
                m += 2 * n;
            m += gm(cnr, p_nature) * n / 2;
            m -= fire;
        }
    }
    if (a < m)
        return 0;
    // Grades are tested from the oldest down. With m = 50, the ages 50, 60, 70, 80, 100 and 150
    // begin grades 1 to 6.
    if (a >= 3 * m)
        return 6;
    if (a >= 2 * m)
        return 5;
    if (a >= 1.6 * m)
        return 4;
    if (a >= 1.4 * m)
        return 3;
    if (a >= 1.2 * m)
        return 2;
    return 1;
}

// Returns -1 for a unit that is not immortal, 0 for one that cannot reform where it is and 1 for
// one that can; home and time stay -1 except with 1.
int canreform(int unr, int *home, int *time)
{
    if (home)
        *home = -1;
    if (time)
        *time = -1;
    if (unr < 0)
        return -1;
    fatalif(unr >= MAXUNITS, "canreform: bad unr");
    const unitrec &u = unit[unr];
    if (u.mnr < 0 || u.mnr >= monstercap)
        return -1;
    bool imm = has(u.mnr, mf_immortal), domimm = has(u.mnr, mf_domimmortal);
    if (!imm && !domimm)
        return -1;
    int p = u.lnr;
    if (batland >= 0 && batland == p)
        p = speclnr;
    // A type with both flags goes by the fd test alone, so being underground does not stop it.
    bool reforms;
    if (domimm)
        reforms = p >= 0 && fd(u.owner, p) > 0;
    else
        reforms = p >= 0 && !isunderground(p);
    // A soul that was slain, or a being without a home to return to, is gone.
    if (reforms && (u.homelnr <= 0 || (u.affl & sa_slayedsoul)))
        reforms = false;
    if (!reforms)
        return 0;
    if (home)
        *home = u.homelnr;
    if (time)
        *time = std::max((int)unitattr(unr, ukey::reformtime, 1) + 3, 1);
    return 1;
}
