/*
 * Works out from the commander, unit and monster tables how strong a commander's magic is, how
 * many units it can lead, how much it researches and which dead it can raise. Almost all of it
 * rests on pathlevel, which turns one stored path byte into an effective level; gmgroup sums such
 * levels and gm is the checked way in for the rest. Leadership combines the monster type's flags,
 * experience stars and those levels, and clu and comarmyfull then judge by the result. The tables
 * are only read and nothing is kept between calls, so each answer follows the current state of
 * unit, province and items.
 */
#include "world/armies/commagic.h"

#include <algorithm>
#include <cstdint>

#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "world/tables/item.h"
#include "world/units/monpath.h"
#include "world/game/gameconst.h"
#include "runtime/exit.h"
#include "world/units/affliction.h"
#include "world/tables/attrkeys.h"
#include "world/armies/batorder.h"
#include "world/armies/comlinks.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/nations/nation.h"
#include "world/provinces/scales.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

// pathlevel halves a mute commander's level only while both this and its nomute argument are 0.
// comresearch gets its full levels through nomute and leaves this alone.
int ignoremute = 0;

namespace {

// Unit keys of this file that carry no mod command word.
constexpr ukey uk_seaboost = static_cast<ukey>(60);
constexpr ukey uk_landboost = static_cast<ukey>(61);
constexpr ukey uk_reanimpriest = static_cast<ukey>(1079);
constexpr nkey nk_ritualsite = static_cast<nkey>(362);

// Stored flags2 bits that raise path levels.
constexpr uint64_t f2b(int bit) { return uint64_t{1} << bit; }
constexpr uint64_t f2_arcaneboost = f2b(7);   // +1 to paths 0..7
constexpr uint64_t f2_god = f2b(10);          // a pretender god
constexpr uint64_t f2_earthboost = f2b(12);
constexpr uint64_t f2_stormboost = f2b(13);   // +1 Air in a storm
constexpr uint64_t f2_greatboost = f2b(17);   // +2 to paths 0..8
constexpr uint64_t f2_fireboost = f2b(18);
constexpr uint64_t f2_waterboost = f2b(19);
constexpr uint64_t f2_natureboost = f2b(20);

constexpr int en_astralboost = 40;
constexpr int en_holyguard = 91;
constexpr int en_bloodmoon = 128;

// The order is relied on as numbers: it indexes the stored path bytes, is added to the magicboost
// key, and makes 0..3 and 4..7 the ranges that the element and sorcery boosts test.
enum : int { p_fire, p_air, p_water, p_earth, p_astral, p_death, p_nature, p_glamour, p_blood, p_holy };

// The first and last path of a path code, or false for a code that names none.
bool pathrange(int code, int &lo, int &hi)
{
    // A single path becomes a range of one, so callers loop from lo to hi in the same way for a
    // path and for a group. On false lo and hi are left unset and must not be read.
    if (code >= 0 && code <= 9) {
        lo = hi = code;
        return true;
    }
    switch (code) {
    case pg_elements: lo = 0; hi = 3; return true;
    case pg_sorcery: lo = 4; hi = 7; return true;
    case pg_arcane: lo = 0; hi = 8; return true;
    case pg_all: lo = 0; hi = 9; return true;
    case pg_nonblood: lo = 0; hi = 7; return true;
    default: return false;
    }
}

// The byte is read as signed, so a stored 255 counts as -1 and not as a huge level.
int storedpath(const comrec &c, int p)
{
    return static_cast<int8_t>(c.path[p]);
}

bool has(uint64_t word, int bit)
{
    return (word & afflmask(bit)) != 0;
}

// A feeble mind loses its magic and its leadership, unless nothing can shake
// the creature's morale.
bool feebleminded(int unr)
{
    return has(unit[unr].affl, af_feebleminded) && !isfixedmorale(unr);
}

// A province number outside the table counts as not sea, so callers may pass the negative numbers
// of units that stand nowhere on the map.
bool seaprovince(int lnr)
{
    return lnr >= 0 && lnr < MAXLAND && (landmap[lnr].terrain & tmask(tb_sea));
}

// What a worn item adds to a path.
int itempathboost(int inr, int p)
{
    if (inr <= 0 || inr >= MAXITEMS) return 0;
    int e = 0;
    // A key of 0 ends the list. Matching entries add up: an item with 1 for Fire and 1 for
    // boostelements gives Fire 2. An item's boostall leaves Holy out.
    for (const itemattrpair &a : item[inr].attr) {
        if (a.key == 0) break;
        const int k = static_cast<int>(a.key);
        if (k == keynr(ukey::magicboost) + p || (k == keynr(ukey::boostall) && p != p_holy) ||
            (k == keynr(ukey::boostsorcery) && p >= 4 && p <= 7) ||
            (k == keynr(ukey::boostelements) && p <= 3))
            e += static_cast<int>(a.value);
    }
    return e;
}

// Bodies of a three-body pretender standing with it.
int godbodies(int unr)
{
    const unitrec &u = unit[unr];
    int n = 0;
    // highestcom is capped so that the walk stays inside the table.
    const int last = std::min(highestcom, MAXCOMS - 1);
    for (int c = 0; c <= last; c++) {
        const int v = com[c].unr;
        if (v < 0 || v >= MAXUNITS) continue;
        const unitrec &w = unit[v];
        // The asking unit is in the table too and counts itself while it lives. Bodies must share
        // its owner and, unless it is at -1, its province; at -1 bodies in any province count,
        // apart from those at -7 or -6.
        if (!(w.flags2 & f2_god) || w.owner != u.owner || w.hp <= 0) continue;
        if (w.lnr == -7 || w.lnr == -6) continue;
        if (u.lnr != -1 && w.lnr != u.lnr) continue;
        n++;
    }
    return n;
}

// The steps run in a fixed order: stored level, the unit's own flags, province and enchantments,
// items, monster type, missing bodies, and muteness last. Once the level has fallen below 1, no
// later bonus can bring the path back.
int pathlevel(int cnr, int p, int nomute)
{
    const comrec &c = com[cnr];
    const int unr = c.unr;
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];
    if (feebleminded(unr)) return 0;

    int e = storedpath(c, p);
    const int lnr = u.lnr;
    // Sea and land boosts reach even a mage without the path.
    const int boost = lnr >= 0 ? static_cast<int>(unitattr(unr, seaprovince(lnr) ? uk_seaboost : uk_landboost, 1)) : 0;
    // Without the path and without a boost to lift it to a level, nothing
    // below can raise it: the level is 0 whether or not the unit may have
    // path levels at all.
    if (e <= 0 && e + boost < 1) return 0;
    if (unitattr(unr, ukey::nopathlevels, 1) >= 1) return 0;
    // These boosts need a stored level. A path that exists only through the sea or land boost
    // skips them but still goes on to the items. They stack: stored Fire 2 with the great, arcane
    // and fire flags becomes 2 + 2 + 1 + 1 = 6.
    if (e > 0) {
        const uint64_t f2 = u.flags2;
        if (p == p_earth && (f2 & f2_earthboost)) e += 1;
        if ((f2 & f2_greatboost) && p < 9) e += 2;
        if ((f2 & f2_arcaneboost) && p < 8) e += 1;
        if (p == p_fire && (f2 & f2_fireboost)) e += 1;
        if (p == p_water && (f2 & f2_waterboost)) e += 1;
        if (p == p_nature && (f2 & f2_natureboost)) e += 1;
        if (p == p_fire && getunitfx(unr, ukey::battlebless651) > 0) e += 2;
        if (p == p_nature && getunitfx(unr, ukey::battlebless651) > 0) e += 1;
    }
    e += boost;
    if (e > 0) {
        // This can take the level down to 0, which is why the level is tested again before the
        // province is asked.
        if (lnr != u.homelnr) e += static_cast<int>(unitattr(unr, ukey::awayfromhome, 1));
        if (e > 0 && lnr >= 0) {
            if (p == p_air) {
                if ((u.flags2 & f2_stormboost) && weatherstorm(lnr)) e += 1;
            } else if (p == p_astral) {
                if (findench(en_astralboost, lnr, -1) >= 0) e += 1;
            } else if (p == p_glamour) {
                if (istwilight(lnr)) e += 1;
            } else if (p == p_holy && e == 1) {
                // Lifts Holy from exactly 1 to 2; higher levels gain nothing here.
                if (findench(en_holyguard, lnr, u.owner) >= 0) e = 2;
            }
        }
    }

    // The same item worn twice close together boosts only once.
    int seen[3] = {0, 0, 0};
    // seen holds the last three items counted. Worn as A, B, C, A the second A is skipped; as A,
    // B, C, D, A it counts again, because D has pushed the first A out. An item that brings the
    // level below 1 ends the walk, and the items after it are not read.
    for (int s = 0; s < ITEMSLOTS && e >= 1; s++) {
        const int inr = c.itemslot[s];
        if (inr <= 0) continue;
        if (inr == seen[0] || inr == seen[1] || inr == seen[2]) continue;
        seen[2] = seen[1];
        seen[1] = seen[0];
        seen[0] = inr;
        e += itempathboost(inr, p);
    }
    if (e < 1) return 0;

    const int mnr = u.mnr;
    // Unlike an item's boostall, the monster type's boostall lifts Holy as well.
    e += monattr_raw(mnr, ukey::boostall, 0) + monattr_raw(mnr, static_cast<ukey>(keynr(ukey::magicboost) + p), 0);
    if (p <= 3) e += monattr_raw(mnr, ukey::boostelements, 0);
    if (p >= 4 && p <= 7) e += monattr_raw(mnr, ukey::boostsorcery, 0);
    if (getunitfx(unr, ukey::pathboost) > 0) e += 1;
    if (e < 1) return 0;

    if (u.flags2 & f2_god) {
        // With v = 1, a god standing alone (n = 1) loses 1 level and one with a second body loses
        // none; with v = 2 the losses are 2 and 1. Three bodies or more change nothing.
        const int v = static_cast<int>(unitattr(unr, ukey::triplegodmag, 1));
        if (v > 0) {
            const int n = godbodies(unr);
            if (n < 3) e += n - v - 1;
        }
    }
    // Halving rounds up, so 5 becomes 3 and 1 stays 1: muteness alone never takes a path away. It
    // comes last and so also halves what the items gave.
    if (e >= 1 && has(u.affl, af_mute) && !ignoremute && !nomute) e = (e + 1) / 2;
    return e < 1 ? 0 : e;
}

// Each path is rounded on its own before the sum: a mute mage with Fire 3 and Air 3 gets 2 + 2 =
// 4, not half of 6.
int gmgroup(int cnr, int code, int nomute)
{
    int lo, hi;
    if (!pathrange(code, lo, hi)) return 0;
    int e = 0;
    for (int p = lo; p <= hi; p++) e += pathlevel(cnr, p, nomute);
    return e;
}

// A commander's unit, checked the way the leadership rules ask for it.
int leaderunit(int cnr, const char *badcnr, const char *badunr)
{
    // A negative number is fatal here, where gm and comunit answer it quietly, so mxs and
    // maxcomunits need a real commander with a unit.
    fatalif(cnr < 0 || cnr >= MAXCOMS, badcnr);
    const int unr = com[cnr].unr;
    fatalif(unr < 0 || unr >= MAXUNITS, badunr);
    return unr;
}

// A type number out of range reads type 0, so callers can take the flags without a check of their
// own.
const monrec &montype(int unr)
{
    const int mnr = unit[unr].mnr;
    return monster[mnr >= 0 && mnr < monstercap ? mnr : 0];
}

// Indexed by xpstars, whose 0..5 fits the six entries; the result is the x of levelvalue.
constexpr int xpfactor[6] = {0, 1, 3, 5, 7, 9};

// Leadership of a level for experience factor x: poor, ordinary, good,
// expert, superior.
enum : int { lv_poor, lv_ok, lv_good, lv_expert, lv_superior, lv_none };

// A good leader with three stars has x = 5 and leads 25 * 5 + 100 = 225. lv_none falls to the
// default and gives 0 whatever the experience.
int levelvalue(int level, int x)
{
    switch (level) {
    case lv_poor: return 5 * x + 10;
    case lv_ok: return 25 * x + 50;
    case lv_good: return 25 * x + 100;
    case lv_expert: return 25 * x + 150;
    case lv_superior: return 25 * x + 200;
    default: return 0;
    }
}

// The highest flag wins, and a type with no flag is an ordinary leader, so this never gives
// lv_none. Callers must test m2_noleader themselves.
int ordinarylevel(uint32_t f)
{
    if (f & m2_superiorleader) return lv_superior;
    if (f & m2_expertleader) return lv_expert;
    if (f & m2_goodleader) return lv_good;
    if (f & m2_poorleader) return lv_poor;
    return lv_ok;
}

// Tested from the lowest flag up, so of several flags the poorest counts, the reverse of
// ordinarylevel. Without a flag there is no undead leadership at all.
int undeadlevel(uint32_t f)
{
    if (f & m2_poorundeadleader) return lv_poor;
    if (f & m2_okundeadleader) return lv_ok;
    if (f & m2_goodundeadleader) return lv_good;
    if (f & m2_expertundeadleader) return lv_expert;
    if (f & m2_superiorundeadleader) return lv_superior;
    return lv_none;
}

int magiclevel(uint32_t f)
{
    if (f & m2_poormagicleader) return lv_poor;
    if (f & m2_okmagicleader) return lv_ok;
    if (f & m2_goodmagicleader) return lv_good;
    if (f & m2_expertmagicleader) return lv_expert;
    if (f & m2_superiormagicleader) return lv_superior;
    return lv_none;
}

// The monster level values: no experience, a poor leader leads 10.
constexpr int monlevel[6] = {10, 50, 100, 150, 200, 0};

}  // namespace

// An unused slot or a negative number is simply 0, so callers may pass the -1 that u2c gives for a
// unit that is no commander.
int gm(int cnr, int path)
{
    fatalif(cnr >= MAXCOMS, "gm: bad cnr");
    if (cnr < 0 || com[cnr].unr < 0) return 0;
    return gmgroup(cnr, path, 0);
}

// Works on the stored bytes alone: boosts, items and a feeble mind make no difference here.
int gmmin(int cnr, int path)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    int lo, hi;
    if (!pathrange(path, lo, hi)) return 0;
    int m = storedpath(com[cnr], lo);
    for (int p = lo + 1; p <= hi; p++) m = std::min(m, storedpath(com[cnr], p));
    return m;
}

int xpstars(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const int xp = unit[unr].xp;
    // Each threshold reached is one star: 120 experience passes 15, 50 and 100 and gives 3.
    constexpr int steps[5] = {15, 50, 100, 200, 400};
    int s = 0;
    for (int t : steps)
        if (xp >= t) s++;
    return s;
}

int comresearch(int cnr, int extra)
{
    fatalif(cnr >= MAXCOMS, "comresearch: bad cnr");
    if (cnr < 0) return 0;
    const comrec &c = com[cnr];
    const int unr = c.unr;
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const unitrec &u = unit[unr];

    // A mute mage still reads and writes: research counts its full levels.
    int s = 2 * gmgroup(cnr, pg_arcane, 1);
    s += 2 * extra;
    int r = s >= 1 ? s + 5 : s;
    // Fixed research replaces the magic part when it is at least as large and is not added to it:
    // 20 against 13 gives 20, 10 against 13 leaves 13.
    const int f = static_cast<int>(getitemfx(cnr, ukey::fixedresearch, 0));
    if (f >= r) r = f;
    // This must come before the bonuses below, or stars and items alone would turn a commander
    // without magic into a researcher.
    if (r == 0) return 0;

    r += xpstars(unr) + static_cast<int>(getitemfx(cnr, ukey::researchbonus, 1));
    if (c.heroability == 103) r += c.heroabilityval / 10;

    const int d = u.lnr;
    if (d >= 0 && d < MAXLAND) {
        const int n = u.owner;
        const int K = researchscale;
        r += static_cast<int>(getitemfx(cnr, ukey::slothresearch, 1)) * getscale(d, sc_sloth);
        if (getitemfx(cnr, ukey::magicimmune, 1) < 1) {
            // A positive drain scale makes cval a loss and a negative one a gain, K at three
            // steps, with fractions dropped. The loss applies everywhere, but the gain is withheld
            // where fd is negative. drainimmune cancels the loss and keeps the gain; magicimmune
            // skips both.
            const int w = getscale(d, sc_drain);
            const int cval = w * K / -3;
            const bool hostile = fd(n, d) < 0;
            if (getitemfx(cnr, ukey::drainimmune, 1) < 1) {
                if (!hostile || cval <= 0) r += cval;
            } else if (!hostile && w * K / 3 < 1) {
                r += cval;
            }
        }
        r += provattr(d, n, ukey::inspiringres, 0) + provattrmin(d, n, ukey::inspiringres, 0);
        const int m = static_cast<int>(getitemfx(cnr, ukey::magicstudy, 1));
        // The sign is turned round: magicstudy 1 at a drain scale of -2 adds 2, and at +2 takes 2
        // away.
        if (m != 0) r -= m * getscale(d, sc_drain);
        const int t = getscale(d, sc_turmoil);
        // Starts from zero at -3: a scale of -4 costs 2 and one of -5 costs 4.
        if (t < -3) r += 2 * t + 6;
    }
    // Dementia halves the whole sum, local effects included, and rounds down. The floor of 1 comes
    // after it, so anyone who got this far still yields a point.
    if (has(u.affl, af_dementia)) r = r / 2;
    return r < 1 ? 1 : r;
}

int grm(int cnr, int path)
{
    fatalif(cnr >= MAXCOMS, "grm: bad cnr");
    if (cnr < 0) return 0;
    const int unr = com[cnr].unr;
    if (unr < 0 || unr >= MAXUNITS) return 0;
    const int d = unit[unr].lnr;
    int r = 0;
    if (path != 100)
        r = static_cast<int>(unitattr(unr, ukey::masterrit, 1)) + gf2(d, nk_ritualsite, 1, 0, 1, 1);
    // Adds 1 for Blood, or for the bare query with 100, while the enchantment is found and the
    // unit's province has a sunlevel of 1 or less and is neither sea nor cave. Blood gets this on
    // top of the general bonus above.
    if ((path == p_blood || path == 100) && findench(en_bloodmoon, -1, -1) >= 0 && d >= 0 &&
        d < MAXLAND && sunlevel(d) <= 1 && !seaprovince(d)) {
        if (!(landmap[d].terrain & tmask(tb_cave))) r += 1;
    }
    return r;
}

int mxs(int cnr)
{
    const int unr = leaderunit(cnr, "mxs: bad cnr", "mxs: bad unr");
    const uint32_t f = montype(unr).flags2;
    // The flags add up: a plain leader has 1 + 1 = 2 squads, a good one 3, an expert 4 and a
    // superior one 5, while a poor leader or none keeps 1. Experience and items do not count.
    int n = 1;
    if (!(f & (m2_noleader | m2_poorleader))) n += 1;
    if (f & m2_goodleader) n += 1;
    if (f & m2_expertleader) n += 2;
    if (f & m2_superiorleader) n += 3;
    return n;
}

// Builds the three kinds side by side from type and experience, then magic, then items, and cuts
// them for afflictions at the end, so that the cuts hit the item values too.
int maxcomunits(int cnr, int *undead, int *magic)
{
    const int unr = leaderunit(cnr, "maxcomunits: bad cnr", "maxcomunits: bad unr");
    const comrec &c = com[cnr];
    const unitrec &u = unit[unr];
    const uint32_t f = montype(unr).flags2;
    const int x = xpfactor[xpstars(unr)];

    // A good leader with two stars and Fire 2 gets 25 * 3 + 100 + 20 = 195.
    int L = levelvalue(ordinarylevel(f), x) + 10 * gm(cnr, p_fire);
    if (c.heroability == 5) L += c.heroabilityval / 4;
    if (c.heroability == 100) L += c.heroabilityval / 2;
    int U = levelvalue(undeadlevel(f), x);
    if (c.heroability == 102) U += c.heroabilityval / 2;
    int M = levelvalue(magiclevel(f), x);

    const bool feeble = feebleminded(unr);
    // Needs a stored level in some path, Holy included, so a path lent only by a sea or land boost
    // adds neither magic nor undead leadership here. The Fire part of L above has no such test.
    if (hasrawpaths(cnr) && !feeble) {
        M += 10 * (gm(cnr, p_fire) + gm(cnr, p_air) + gm(cnr, p_water) + gm(cnr, p_earth) +
                   gm(cnr, p_nature) + gm(cnr, p_glamour) + gm(cnr, p_blood)) +
             20 * gm(cnr, p_astral);
        U += 50 * gm(cnr, p_death) + 10 * gm(cnr, p_blood);
        if (nationdefattr(u.owner, nk_priestreanim) >= 1 || getitemfx(cnr, uk_reanimpriest, 1) > 0)
            U += 20 * gm(cnr, p_holy);
    }
    int B = 0;
    // A type with m2_noleader loses its level value, the Fire part and extracommand, but the
    // items' plain command is added further down and still counts.
    if (!(f & m2_noleader))
        B = static_cast<int>(getitemfx(cnr, ukey::extracommand, 1)) + (c.heroability == 105 ? L / 2 : L);
    // These are floors, set before the item values are added, so even a type with m2_noleader gets
    // 50 and its items count on top.
    if (has(u.affl, 39)) {
        // A tainted presence draws followers of its own.
        B = std::max(B, 50);
        U = std::max(U, 80);
        M = std::max(M, 40);
    }
    int lead = static_cast<int>(getitemfx(cnr, ukey::command, 1)) + B;
    int und = static_cast<int>(getitemfx(cnr, ukey::undcommand, 1)) + U;
    int mag = static_cast<int>(getitemfx(cnr, ukey::magiccommand, 1)) + M;
    // Muteness cuts ordinary leadership alone, and a feeble mind then cuts it again, both rounding
    // up: 50 becomes 13, then 4. Dementia is looked at only when the mind is not feeble, so those
    // two never stack.
    if (has(u.affl, af_mute)) lead = (lead + 3) / 4;
    if (feeble) {
        lead = (lead + 3) / 4;
        und = (und + 3) / 4;
        mag = (mag + 3) / 4;
    } else if (has(u.affl, af_dementia)) {
        lead = (lead + 1) / 2;
        und = (und + 1) / 2;
        mag = (mag + 1) / 2;
    }
    if (undead) *undead = und;
    if (magic) *magic = mag;
    return lead;
}

int monleadership(int mnr, int *undead, int *magic)
{
    fatalif(mnr >= monstercap, "monleadership: bad mnr");
    int ord = 0, und = 0, mag = 0;
    if (mnr >= 0) {
        const uint32_t f = monster[mnr].flags2;
        ord = monlevel[ordinarylevel(f)] + 10 * monpath(mnr, p_fire);
        und = monlevel[undeadlevel(f)];
        mag = monlevel[magiclevel(f)];
        if (monpath(mnr, pg_arcane) > 0) {
            mag += 10 * (monpath(mnr, p_fire) + monpath(mnr, p_air) + monpath(mnr, p_water) +
                         monpath(mnr, p_earth) + monpath(mnr, p_nature) + monpath(mnr, p_glamour) +
                         monpath(mnr, p_blood)) +
                   20 * monpath(mnr, p_astral);
            und += 50 * monpath(mnr, p_death) + 10 * monpath(mnr, p_blood);
        }
        // Unlike maxcomunits, this clears undead leadership too and keeps magic leadership only
        // for poor and ok magic leaders. The type's command attributes are added afterwards, so
        // they survive the clearing.
        if (f & m2_noleader) {
            ord = 0;
            und = 0;
            if (!(f & (m2_poormagicleader | m2_okmagicleader))) mag = 0;
        }
        ord += monattr(mnr, ukey::command) + monattr(mnr, ukey::extracommand);
        und += monattr(mnr, ukey::undcommand);
        mag += monattr(mnr, ukey::magiccommand);
    }
    if (undead) *undead = und;
    if (magic) *magic = mag;
    return ord;
}

// Asks whether the commander has any leadership of the unit's kind, not whether there is room
// left. A type with both flags is judged as undead, since that test comes first.
int clu(int cnr, int unr)
{
    if (cnr < 0 || unr < 0) return 0;
    fatalif(cnr >= MAXCOMS || unr >= MAXUNITS, "clu: bad cnr");
    if (com[cnr].unr < 0) return 0;
    const int mnr = unit[unr].mnr;
    fatalif(mnr < 0 || mnr >= monstercap, "clu: bad mnr");
    int und = 0, mag = 0;
    const int ord = maxcomunits(cnr, &und, &mag);
    const uint32_t f = monster[mnr].flags2;
    if (f & m2_almostundead) return und > 0;
    if (f & m2_magicbeing) return mag > 0;
    return ord > 0;
}

int cuaf(int cnr)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "cuaf: bad cnr");
    fatalif(com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "cuaf: bad unr");
    // Three squads take a leader flag of good or better. Otherwise good or better undead or magic
    // leadership is enough.
    if (mxs(cnr) >= 3) return 1;
    const uint32_t f = montype(com[cnr].unr).flags2;
    constexpr uint32_t able = m2_goodundeadleader | m2_expertundeadleader | m2_superiorundeadleader |
                              m2_goodmagicleader | m2_expertmagicleader | m2_superiormagicleader;
    return (f & able) ? 1 : 0;
}

int comarmyfull(int cnr)
{
    if (cnr < 0) return 1;
    fatalif(cnr >= MAXCOMS, "comarmyfull: bad cnr");
    if (com[cnr].unr < 0) return 1;
    int nu = 0, nm = 0, lu = 0, lm = 0;
    const int n = comunits(cnr, &nu, &nm);
    const int l = maxcomunits(cnr, &lu, &lm);
    // One kind with room left makes the army not full: 50 of 50 ordinary, 0 of 0 undead and 3 of
    // 10 magic gives 0. A kind the commander cannot lead counts as used up.
    return n >= l && nu >= lu && nm >= lm;
}

int comnbrsquads(int cnr, int all)
{
    if (cnr < 0) return 0;
    fatalif(cnr >= MAXCOMS, "comnbrsquads: bad cnr");
    const comrec &c = com[cnr];
    int n = 0;
    for (int i = 0; i < COMSQUADS; i++) {
        if (c.squad[i] < 0) continue;
        if (!all && c.batorder[i] == bo_guardcom) continue;
        n++;
    }
    return n;
}

int comunits_total2(int cnr)
{
    return cnr < 0 ? 0 : comunits_total(cnr);
}

namespace {

// The commander's unit when it is a living record, -1 otherwise.
int comunit(int cnr, const char *bad)
{
    if (cnr < 0) return -1;
    fatalif(cnr >= MAXCOMS, bad);
    const int unr = com[cnr].unr;
    return (unr >= 0 && unr < MAXUNITS) ? unr : -1;
}

}  // namespace

int compriestlevel(int cnr)
{
    const int unr = comunit(cnr, "compriestlevel: bad cnr");
    if (unr < 0) return 0;
    if (feebleminded(unr)) return 0;
    return storedpath(com[cnr], p_holy);
}

namespace {

// What the reanim functions share, gathered once by reanimof. When level is 0 the other fields
// keep their defaults, unr = -1 among them, so callers must test level before they use unr.
struct reanimrule {
    int level = 0;      // gm holy, 0 when the commander cannot reanimate at all
    bool allowed = false;  // the item power or the nation's priests
    int manikin = 0, greek = 0, ghost = 0;
    int unr = -1;
};

reanimrule reanimof(int cnr)
{
    reanimrule r;
    const int unr = comunit(cnr, "reanim: bad cnr");
    if (unr < 0) return r;
    r.level = gm(cnr, p_holy);
    if (r.level <= 0) return r;
    r.unr = unr;
    const int n = unit[unr].owner;
    // Under nk_undeadreanim only commanders of an undead type qualify; under nk_priestreanim the
    // type does not matter.
    const bool priests = nationdefattr(n, nk_priestreanim) > 0 ||
                         (nationdefattr(n, nk_undeadreanim) > 0 && (montype(unr).flags & mf_undead));
    r.allowed = priests || getitemfx(cnr, uk_reanimpriest, 1) > 0;
    r.manikin = nationdefattr(n, nk_manikinreanim);
    r.greek = nationdefattr(n, nk_greekreanim);
    r.ghost = nationdefattr(n, nk_ghostreanim);
    return r;
}

}  // namespace

int reanimstd(int cnr)
{
    const reanimrule r = reanimof(cnr);
    if (r.level <= 0 || !r.allowed) return 0;
    // A nation with a special kind of reanimation has it instead of the standard one, not beside
    // it.
    if (r.manikin > 0 || r.greek > 0 || r.ghost > 0) return 0;
    return r.level;
}

int reanimany(int cnr)
{
    const reanimrule r = reanimof(cnr);
    if (r.level <= 0 || !r.allowed) return 0;
    // Spirits are tested first because they can be called at sea as well, while manikins cannot.
    // The greek kind alone gives 0 here.
    if (r.ghost > 0) return 1;
    if (r.manikin > 0) return seaprovince(unit[r.unr].lnr) ? 0 : 1;
    return r.greek > 0 ? 0 : 1;
}

int reanimghost(int cnr)
{
    const reanimrule r = reanimof(cnr);
    return (r.level > 0 && r.allowed && r.ghost > 0) ? r.level : 0;
}

int reanimgreek(int cnr)
{
    const reanimrule r = reanimof(cnr);
    return (r.level > 0 && r.allowed && r.greek > 0) ? r.level : 0;
}

int reanimmanikin(int cnr, int *capacity)
{
    // Cleared first, so that every early return leaves a defined 0.
    if (capacity) *capacity = 0;
    const reanimrule r = reanimof(cnr);
    if (r.level <= 0 || !r.allowed || r.manikin <= 0) return 0;
    const int lnr = unit[r.unr].lnr;
    if (seaprovince(lnr)) return 0;
    // At level 2 this is 3 * 2 + 3 = 9, or 5 where fd is negative: half, rounded up. A unit with a
    // negative province number gets the full count.
    if (capacity)
        *capacity = (lnr >= 0 && fd(unit[r.unr].owner, lnr) < 0) ? (3 * r.level + 4) / 2 : 3 * r.level + 3;
    return r.level;
}

int hasrawpaths(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return 0;
    for (int p = 0; p < NPATHS; p++)
        if (storedpath(com[cnr], p) > 0) return 1;
    return 0;
}

int haspaths(int cnr)
{
    // This test also proves cnr in range and the unit number not negative, so the lines below can
    // read the tables.
    if (!hasrawpaths(cnr)) return 0;
    const int unr = com[cnr].unr;
    if (unr >= MAXUNITS || feebleminded(unr)) return 0;
    return 1;
}

int magicuser(int cnr)
{
    bugcheck(cnr >= MAXCOMS, "magicuser, bad cnr %d", cnr);
    if (cnr < 0) return 0;
    const int unr = com[cnr].unr;
    if (unr < 0 || unr >= MAXUNITS || feebleminded(unr)) return 0;
    int s = 0;
    // Ends at Blood, which keeps Holy out. Levels are added as stored, so a negative byte lowers
    // the sum.
    for (int p = 0; p <= p_blood; p++) s += storedpath(com[cnr], p);
    return s;
}

int ishighpriest(int cnr)
{
    const int unr = comunit(cnr, "ishighpriest: bad cnr");
    if (unr < 0) return 0;
    // Goes by the effective level, unlike compriestlevel: a mute priest with Holy 4 is halved to 2
    // and fails, one with Holy 5 has 3 and passes.
    return gm(cnr, p_holy) >= 3 || (unit[unr].flags2 & f2_god) ? 1 : 0;
}
