/*
 * Works out which abilities a unit shows and draws them as a row of icons with tooltips. makeview
 * gathers what the tests read; holds then tests a row of the table, passing it to special when the
 * trigger needs its own code, and formattip turns the value found into text. drawabilityrow runs
 * abilityicons twice over the shared abrow, first to count slots and then to draw with a spacing
 * that suits the count, so both passes must meet the same conditions. abilitytip and abilityshows
 * use the same tests for one row number and leave abrow alone.
 */
#include "screens/info/abilityicons.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gui/box/builders.h"
#include "gui/box/text.h"
#include "gui/controls/sprites.h"
#include "runtime/english.h"
#include "screens/info/abilityrows.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/nations/disciple.h"
#include "world/nations/names.h"
#include "world/nations/nation.h"
#include "world/nations/teams.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"
#include "world/units/communion.h"
#include "world/units/monage.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"

// State shared by the two passes: while counting is set, headers and addabilityicon only raise
// count; otherwise they draw at nextx and move it on by way of step.
abilityrowstate abrow{0, 0, 0, 20};

namespace {

// Index j pairs with attribute 1005 + j in headers: a positive value takes its name from
// scaleplus, a negative one from scaleminus.
constexpr const char *scaleplus[6] = {"Order", "Productivity", "Heat", "Growth", "Luck", "Magic"};
constexpr const char *scaleminus[6] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};
// Indexed by the path number that headers passes to gm, so the order must not change.
constexpr const char *pathtitle[10] = {"fire mage",  "air mage",    "water mage",   "earth mage", "astral mage",
                                       "death mage", "nature mage", "glamour mage", "blood mage", "priest"};

ukey K(int n) { return static_cast<ukey>(n); }

// What the triggers of one unit read, gathered once a row.
struct unitview {
    // mnr can be a type other than the unit's own, when the caller of makeview names one.
    int unr, mnr, cnr, owner;
    // B comes from getunitflags2, ownB straight from the unit's record; rows 263 to 272 depend on
    // that difference.
    uint64_t A, B, C, T, ownB;
    uint32_t S;
    // sum and max ask for the unit's attribute, type for that of the monster type. When the caller
    // names another type, only type follows it.
    int64_t sum(int n) const { return unitattr(unr, K(n), 1); }
    int64_t max(int n) const { return unitattr(unr, K(n), 0); }
    int type(int n) const { return monattr(mnr, K(n)); }
};

// The range test keeps the shift defined, as shifting a 64-bit value by 64 or more is not. A bit
// outside the range reads as not set.
bool bit(uint64_t w, int b) { return b >= 0 && b < 64 && (w >> b) & 1; }

// What a row shows: one or two numbers, a word, or a number with a decimal.
struct shown {
    long long v1 = 0, v2 = 0;
    const char *str = nullptr;
    double f = 0;
    bool isfloat = false;
};

// True when hasweaponfor returns 0, the reverse of what the name suggests.
bool hasweaponfor_(int unr, int flagbit) { return hasweaponfor(unr, flagbit) == 0; }

long long sumof(const unitview &u, std::initializer_list<int> keys)
{
    long long t = 0;
    for (int k : keys) t += u.sum(k);
    return t;
}

// The rows whose trigger reads more than one thing.
bool special(const unitview &u, const abilityrow &row, shown &s)
{
    // Values may be written to s even when the answer is false, so s counts only after a true
    // result.
    const uint64_t A = u.A, B = u.B, C = u.C, T = u.T;
    const int com = u.cnr;
    switch (row.nr) {
    case 12: return isblessed(u.unr);
    // Rows 360, 17 and 361 share out the sacred units that are not blessed by attribute 1031 of
    // their type: exactly 2, below 2, and 3 or more. A blessed unit gets row 12 instead.
    case 360: return !isblessed(u.unr) && issacred(u.unr) && u.type(1031) == 2;
    case 17: return !isblessed(u.unr) && issacred(u.unr) && u.type(1031) < 3 && u.type(1031) != 2;
    case 361: s.v1 = u.type(1031); return !isblessed(u.unr) && issacred(u.unr) && s.v1 >= 3;
    case 131: return bit(T, 33) || bit(A, 36);
    case 132: return bit(A, 37) || bit(T, 32);
    case 133: return bit(T, 34) || bit(A, 38);
    case 164: s.v1 = invulnerability(u.unr); return s.v1 > 0;
    case 306: return bit(u.S, 2) && !bit(T, 5) && !bit(T, 20);
    case 346: s.v1 = u.type(644); return s.v1 > 0;
    case 43: return bit(u.S, 8) || u.sum(537) > 0;
    case 327: return (bit(T, 15) || bit(T, 41)) && u.sum(665) > 0;
    // Takes the larger of the unit's sum and its type's value, so one of them is enough to show
    // the row.
    case 10: s.v1 = std::max<long long>(u.sum(220), u.type(220)); return s.v1 > 0;
    case 11: {
        const long long a = std::max<long long>(u.sum(316), u.type(316));
        const long long b = std::max<long long>(u.sum(527), u.type(527));
        // The two parts are added for display but tested apart: 5 and 3 show as 8.
        s.v1 = a + b;
        return a > 0 || b > 0;
    }
    // Rows 21 and 92 have the same flags, and attribute 260 decides between them, so they can't
    // both show.
    case 21: return (bit(A, 27) || bit(T, 25)) && u.sum(260) <= 0;
    case 92: return (bit(A, 27) || bit(T, 25)) && u.sum(260) > 0;
    // Rows 23 and 165 split the units with this flag: those whose owner leads its own team, and
    // the rest, units without a valid owner included.
    case 23: return bit(B, 10) && u.owner >= 0 && teamleader(u.owner) == u.owner;
    case 165: return bit(B, 10) && !(u.owner >= 0 && teamleader(u.owner) == u.owner);
    case 24: return bit(A, 25) && !bit(B, 10);
    case 453: return isgod(u.unr) && !bit(B, 10) && !bit(A, 25);
    case 25: return bit(T, 13) || bit(B, 6);
    case 26: {
        // The attribute's value is used as a monster number, and 0 means none.
        const long long m = u.max(193);
        if (m == 0) return false;
        s.str = monnamecount(static_cast<int>(m), 1);
        return true;
    }
    case 27: return monster[u.mnr].mor == 50 || getunitfx(u.unr, K(532)) > 0;
    case 28: return bit(T, 12) || bit(A, 17);
    case 174: return bit(monster[u.mnr].flags, 36) || bit(A, 52);
    case 278: return bit(T, 40) && !bit(T, 3) && !bit(T, 11);
    case 30: s.v1 = getstealth(u.unr); return s.v1 > 0;
    case 50: return bit(A, 23) && hasweaponfor_(u.unr, 23);
    case 352: return bit(A, 50) && hasweaponfor_(u.unr, 50);
    case 456: return bit(A, 51) && hasweaponfor_(u.unr, 51);
    case 51:
        s.v1 = getunitfx(u.unr, K(1096));
        // One row number serves two kinds of text: a text with a percent sign needs a value above
        // 0, a plain text needs the value to be 0 or less.
        return bit(T, 23) && (std::strchr(row.text, '%') ? s.v1 > 0 : s.v1 <= 0);
    case 337: return u.sum(688) > 0 || bit(A, 30);
    case 348: return bit(B, 42) && !bit(B, 43);
    case 315: return u.sum(635) > 0 && !bit(T, 44);
    // Tests the sums but shows the maxima; several rows below also test one reading and show
    // another.
    case 59: s.v1 = u.max(653) + u.max(652); return u.sum(653) + u.sum(652) > 0;
    // The text shows the attribute plus 11, so 4 reads as 15.
    case 347: s.v1 = u.max(271) + 11; return u.sum(271) > 0;
    case 296: s.v1 = u.max(601) + 11; return u.sum(601) > 0;
    case 61: return bit(T, 24) && u.sum(614) <= 0;
    case 62: s.v1 = getberserk(u.unr); return u.sum(190) > 0;
    case 63: s.v1 = getberserk(u.unr); return bit(A, 8);
    case 68: s.v1 = u.sum(1064) + 11; return u.sum(1064) > 0;
    // Whole-number division: 5 shows as 2, and 1 still shows the row, with 0.
    case 69: s.v1 = u.sum(206) / 2; return u.sum(206) > 0;
    case 70: s.v1 = getairshield(u.unr); return s.v1 > 0;
    case 83: return bit(T, 0) || u.sum(568) > 0;
    case 323: return u.sum(645) > 0 || (u.owner >= 0 && nationdefattr(u.owner, static_cast<nkey>(381)) != 0);
    case 96: s.v1 = getdarkvision(u.unr); return u.sum(171) <= 0 && s.v1 > 0 && u.sum(607) <= 0;
    case 351: return u.sum(607) <= 0 && truesighted2(u.unr);
    // Two numbers for one text, the age first and then the greatest age.
    case 99: s.v1 = unit[u.unr].age; s.v2 = getunitmaxage(u.unr); return getoldage(u.unr) > 0;
    case 100: {
        const int l = unit[u.unr].lnr;
        // -11 is accepted as a place of its own, before the range test that guards landmap.
        const bool place = l == -11 || (l >= 0 && l < MAXLAND && bit(landmap[l].terrain, 35));
        return place && u.sum(277) <= 0;
    }
    case 128: s.v1 = u.sum(461); return u.sum(213) > 0;
    // Rows 152 and 292 show the same number, one when it is positive and the other when it is
    // negative.
    case 152: s.v1 = getformationfighter(u.unr); return s.v1 > 0;
    case 292: s.v1 = getformationfighter(u.unr); return s.v1 < 0;
    case 426: s.v1 = u.sum(1091); s.v2 = getunitfx(u.unr, K(1092)); return s.v1 != 0;
    case 154: s.v1 = u.sum(368); return com >= 0 && s.v1 != 0;
    case 158: s.v1 = u.sum(334); return com >= 0 && s.v1 != 0;
    case 161: return getsizediff(u.unr) < 0;
    case 162: return getsizediff(u.unr) > 0;
    case 167: s.v1 = u.sum(288) * 10; return u.sum(288) > 0;
    case 172: {
        // Static because s.str points to it after the return. The next call for this row
        // overwrites it, so the text must be used or copied before then.
        static char area[40];
        const long long a = u.sum(403);
        // 600 still shows as a number; 601 becomes the whole battlefield.
        if (a > 600)
            std::snprintf(area, sizeof area, "entire battlefield");
        else
            std::snprintf(area, sizeof area, "%lld", a);
        s.str = area;
        return a > 0;
    }
    case 175: return bit(B, 32) || bit(B, 33);
    case 177: s.v1 = -getunitfx(u.unr, K(1058)); return s.v1 > 0;
    // The attribute is in tenths: 25 shows 2.5 here, and -25 shows 2.5 in row 202.
    case 183: s.isfloat = true; s.f = u.sum(223) / 10.0; return u.sum(223) > 0;
    case 202: s.isfloat = true; s.f = -u.sum(223) / 10.0; return u.sum(223) < 0;
    // One less than the attribute is shown, so a value of 1 gives 0 and still shows the row.
    case 185: s.v1 = u.sum(412) - 1; return u.sum(412) != 0;
    case 187: s.v1 = u.max(414) + 11; return u.max(414) != 0;
    case 189: return getmapmove(u.unr) == 100;
    case 192: s.v1 = u.sum(116); return u.max(116) != 0 && com >= 0 && gm(com, 8) > 0;
    case 205: s.v1 = u.sum(364); s.v2 = u.sum(365); return s.v1 != 0 || s.v2 != 0;
    case 210: {
        static char gems[40];
        const long long g = sumof(u, {30, 31, 32, 33, 34, 35, 36, 37, 38, 63, 64});
        std::snprintf(gems, sizeof gems, "%lld gems", g);
        s.str = gems;
        return g > 0;
    }
    case 217: return u.sum(175) > 0 || u.sum(174) > 0;
    case 220: return iscommunionslave(u.unr, 0);
    case 221: return iscommunionmaster(u.unr, 0);
    case 427: return iscommunionslave(u.unr, 1);
    case 428: return iscommunionmaster(u.unr, 1);
    case 429: return iscommunionslave(u.unr, 2);
    case 430: return iscommunionmaster(u.unr, 2);
    case 248: {
        // The attribute holds a unit number plus 1, so that 0 can mean none: 8 stands for unit 7.
        // The link counts only when that unit's attribute 532 points back in the same way; then
        // the text with a name holds, otherwise the plain one.
        const long long v = u.max(533);
        if (v <= 0) return false;
        const int vessel = static_cast<int>(v - 1);
        const bool bound = vessel >= 0 && vessel < MAXUNITS && unitattr(vessel, K(532), 0) == u.unr + 1;
        if (bound) s.str = unitname(vessel);
        return std::strchr(row.text, '%') ? bound : !bound;
    }
    case 263: case 265: case 267: case 269: case 271:
        // Odd rows 263 to 271 map to attributes 558 to 562, so 267 gives 558 + 4 / 2 = 560. The
        // even rows after them read the same attributes, and bit 39 of ownB picks one of the two
        // sets.
        s.v1 = u.sum(558 + (row.nr - 263) / 2);
        return s.v1 > 0 && !bit(u.ownB, 39);
    case 264: case 266: case 268: case 270: case 272:
        s.v1 = u.sum(558 + (row.nr - 264) / 2);
        return s.v1 > 0 && bit(u.ownB, 39);
    case 281: {
        long long any = 0;
        for (int k = 40; k <= 49; k++) any += u.max(k);
        return any != 0 || u.max(24) > 0 || u.max(23) > 0 || u.max(25) > 0;
    }
    case 413: s.v1 = getunitfx(u.unr, K(1086)); return u.max(1086) > 0;
    case 308: return com >= 0 && haspaths(com) && u.max(616) > 0;
    case 294: return sumof(u, {241, 107, 417, 219}) != 0;
    case 295: return sumof(u, {139, 140, 141, 142, 143, 147, 173}) != 0;
    case 343: return sumof(u, {164, 165, 166, 167, 168}) != 0;
    case 313: s.v1 = u.sum(244) + 10; return u.sum(244) > 0;
    case 314: {
        // Without a commander there is no index to pass to the checks below.
        if (com < 0) return false;
        int cap = 0;
        return reanimstd(com) || reanimghost(com) || reanimmanikin(com, &cap) || reanimgreek(com);
    }
    case 67: return countcasterench(u.unr) > 0;
    // The flag alone decides; the number is only shown and may be 0.
    case 297: s.v1 = u.sum(554); return bit(B, 38);
    case 353: s.v1 = u.sum(1030); return bit(B, 54);
    case 49: return bit(C, 43) && !bit(C, 44);
    case 325: return bit(C, 45) && !bit(C, 46);
    case 261: return bit(C, 47) && !bit(C, 48);
    case 20: return bit(C, 2) && !bit(A, 35);
    case 439: return bit(C, 2) && bit(A, 35);
    default: return false;  // experience and the heroic ability close the row
    }
}

// Decides whether a row shows and puts the value to display into s. The plain kinds read attribute
// or bit row.a; rk::special goes on to the switch above by row number.
bool holds(const unitview &u, const abilityrow &row, shown &s)
{
    switch (row.kind) {
    case rk::sum: s.v1 = u.sum(row.a); return s.v1 > 0;
    case rk::sumnz: s.v1 = u.sum(row.a); return s.v1 != 0;
    case rk::sumneg: s.v1 = u.sum(row.a); return s.v1 < 0;
    case rk::sumnegabs: s.v1 = -u.sum(row.a); return s.v1 > 0;
    case rk::max: s.v1 = u.max(row.a); return s.v1 > 0;
    case rk::maxnz: s.v1 = u.max(row.a); return s.v1 != 0;
    case rk::maxeq: return u.max(row.a) == row.b;
    // This kind and the next two test one reading and show the other, so the number shown need not
    // be the one that passed.
    case rk::maxsum: s.v1 = u.sum(row.a); return u.max(row.a) > 0;
    case rk::maxnzsum: s.v1 = u.sum(row.a); return u.max(row.a) != 0;
    case rk::summax: s.v1 = u.max(row.a); return u.sum(row.a) > 0;
    case rk::bitC: return bit(u.C, row.a);
    case rk::bitA: return bit(u.A, row.a);
    case rk::bitB: return bit(u.B, row.a);
    case rk::bitT: return bit(u.T, row.a);
    case rk::bitS: return bit(u.S, row.a);
    case rk::bitownB: return bit(u.ownB, row.a);
    case rk::sum5: s.v1 = u.sum(row.a); return s.v1 >= 5;
    case rk::fx: return getunitfx(u.unr, K(row.a)) > 0;
    case rk::special: return special(u, row, s);
    }
    // Reached only by a kind without a case above; such a row never shows.
    return false;
}

// The tooltip: the row's text with what it shows, through the English
// fix-up. The texts are the row table's own.
void formattip(const abilityrow &row, const shown &s, char *out, int size)
{
    const char *t = row.text;
    int ds = 0;
    // Stepping on by 2 skips the character after the sign, so a doubled percent sign is not taken
    // for the start of a number. For the same reason no text may end in a single one.
    for (const char *p = std::strchr(t, '%'); p; p = std::strchr(p + 2, '%'))
        if (p[1] == 'd') ds++;
    // The string wins over the decimal, and that over the whole numbers, so the row's text must
    // have the placeholder that fits what its trigger fills in.
    if (s.str)
        std::snprintf(out, size, t, s.str);
    else if (s.isfloat)
        std::snprintf(out, size, t, s.f);
    else if (ds >= 2)
        std::snprintf(out, size, t, static_cast<int>(s.v1), static_cast<int>(s.v2));
    else if (ds == 1)
        std::snprintf(out, size, t, static_cast<int>(s.v1));
    else
        std::snprintf(out, size, t, 0);
    fixtext(out, size, 0);
}

// Fills u only when the unit number, its owner and the monster type are all usable. On false u is
// not set, and callers must stop there.
bool makeview(int unr, int mnr, unitview &u)
{
    if (unr < 0 || unr >= MAXUNITS) return false;
    const unitrec &r = unit[unr];
    // A negative type asks for the unit's own.
    if (mnr < 0) mnr = r.mnr;
    if (mnr < 0 || mnr >= monstercap || r.owner < 0) return false;
    u.unr = unr;
    u.mnr = mnr;
    u.cnr = u2c(unr);
    u.owner = r.owner;
    u.A = getunitflags(unr);
    u.B = getunitflags2(unr);
    u.C = getunitflags3(unr);
    u.T = getmonflags2(unr);
    // The one set of flags read from the chosen type; the others come from the unit.
    u.S = monster[mnr].flags2;
    u.ownB = r.flags2;
    return true;
}

// A header icon with its number over it.
void headericon(int frame, float scale, int value, const char *tip)
{
    boxtab(abrow.nextx);
    boxspritescaled(0, 27, frame, 0, scale);
    boxtooltipstr(tip);
    // The step falls under 15 from 32 slots on, since 470 / 32 is about 14.7. The number then
    // moves 5 to the left and the extra gap shrinks from 10 to 6.
    const bool tight = abrow.step < 15;
    boxtextat(0, 0, tight ? -5.0f : 0.0f, -2, 13, 1, 1, 1, 1, "%d", value);
    abrow.nextx += abrow.step + (tight ? 6 : 10);
}

// Draws what stands before the abilities, for commanders only: dominion and scales when magic is
// -1, then paths, random magic and research. A counting pass goes through the same conditions but
// draws nothing.
void headers(const unitview &u, int magic)
{
    if (u.cnr < 0) return;
    bool any = false;
    char tip[200];
    if (magic == -1) {
        if (abrow.counting) {
            // Two slots stand for the whole dominion and scale group, however many icons it draws.
            abrow.count += 2;
        } else {
            const int d = static_cast<int>(u.sum(242));
            if (d > 0) {
                std::snprintf(tip, sizeof tip, "Dominion Strength %d", d);
                // The icons overlap at 3 apart: strength 4 draws at offsets 0, 3, 6 and 9, all
                // with the same tooltip.
                for (int i = 0; i < d; i++) {
                    boxtab(abrow.nextx + 3 * i);
                    boxspritesize(0, 27, 122, 0, 40);
                    boxtooltipstr(tip);
                }
                abrow.nextx += abrow.step / 2;
            }
            for (int j = 0; j < 6; j++) {
                const long long v = u.sum(1005 + j);
                if (v == 0) continue;
                // For j = 2 and v = -3 the tip reads "Cold Scale Limit +3", and the frame is 137 +
                // 4 = 141.
                std::snprintf(tip, sizeof tip, "%s Scale Limit +%d", v > 0 ? scaleplus[j] : scaleminus[j],
                              static_cast<int>(v > 0 ? v : -v));
                boxtab(abrow.nextx);
                boxspritesize(0, 27, (v > 0 ? 136 : 137) + 2 * j, 0, 38);
                boxtooltipstr(tip);
                abrow.nextx += abrow.step / 2;
            }
            abrow.nextx += abrow.step;
        }
        any = true;
    }
    for (int p = 0; p < 10; p++) {
        const int level = gm(u.cnr, p);
        if (level <= 0) continue;
        any = true;
        if (abrow.counting) {
            // Two slots, because headericon moves on by more than one step: 30 at the usual step
            // of 20.
            abrow.count += 2;
            continue;
        }
        std::snprintf(tip, sizeof tip, "%s level %d", pathtitle[p], level);
        headericon(98 + p, 1, level, tip);
    }
    if (magic > 0) {
        any = true;
        if (abrow.counting)
            abrow.count += 2;
        else
            headericon(108, 1, magic / 100, "random magic skill");
    }
    // With magic at -1 the division gives 0, so no random part is passed on.
    const int r = comresearch(u.cnr, magic / 100);
    if (r > 0) {
        any = true;
        if (abrow.counting) {
            abrow.count += 2;
        } else {
            std::snprintf(tip, sizeof tip, "Research ability: %d", r);
            headericon(82, 0.75f, r, tip);
            boxtext(0, " ");
            abrow.nextx += 4;  // research takes the larger step of the two
        }
    }
    // A gap before the ability icons, left out when nothing stands in front of them.
    if (any && !abrow.counting) abrow.nextx += 8;
}

}  // namespace

// Adds one icon to the row. A count above 1 draws that many copies 10 apart, and a negative count
// places the icon 10 after the previous one.
void addabilityicon(int nr, int count, const char *tip)
{
    if (abrow.counting) {
        // One slot whatever the count, as the copies share a single step.
        abrow.count++;
        return;
    }
    // With step 20 and the last icon at 40, nextx is 60: a negative count draws at 60 - 20 + 10 =
    // 50 and leaves nextx at 70, so the next such icon lands at 60.
    const float x = count < 0 ? abrow.nextx - abrow.step + 10 : abrow.nextx;
    const int copies = count > 1 ? count : 1;
    for (int k = 0; k < copies; k++) {
        boxtab(x + 10.0f * k);
        boxsprite30(200 + nr, 10, nr, 0);
        boxtooltipstr(tip);
    }
    abrow.nextx = x + abrow.step;
}

// Adds an icon for each wound found, through addabilityicon, so it works in the counting and the
// drawing pass alike. The order of the tests is the order on the screen.
void afflictionlines(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return;
    const uint64_t c = getunitflags3(unr);
    // The first wound takes a full step; the rest huddle 10 after it.
    int added = 0;
    // added is still 0 for the first wound, which passes count 1; later ones pass -1.
    auto add = [&added](int nr, const char *tip) { addabilityicon(nr, added++ ? -1 : 1, tip); };
    if (bit(c, 0)) add(277, "Diseased");
    static constexpr std::pair<int, const char *> marks[] = {{12, "Blind"}, {24, "Crippled"}};
    for (const auto &[b, t] : marks)
        if (bit(c, b)) add(0, t);
    // Only one of the two shows: the first hides the second.
    if (bit(c, 25))
        add(0, "Feeble minded");
    else if (bit(c, 37))
        add(0, "Dementia");
    static constexpr std::pair<int, const char *> more[] = {{22, "Mute"},         {18, "Limp"},
                                                            {20, "Weakened"},     {21, "Battle fright"},
                                                            {23, "Chest wound"},  {26, "Never healing wound"}};
    for (const auto &[b, t] : more)
        if (bit(c, b)) add(0, t);
    if (bit(c, 4)) {
        int w = 0, r = 0, f = 0;
        char part[101] = "";
        uas(unr, &w, &r, &f, part);
        // part starts empty, so the general sentence appears when uas writes nothing into it.
        add(0, part[0] ? part : "It feels like something is missing");
    }
    if (bit(c, 31)) add(0, "Lost head");
    const long long eyes = getunitfx(unr, K(802));
    const bool twoeyed = unitattr(unr, K(178), 1) == 0;
    // Only the second lost eye of a unit whose attribute 178 is 0 gets the special text. The limit
    // of 100 bounds the row whatever the stored number.
    for (long long i = 0; i < eyes && i < 100; i++) add(0, i == 1 && twoeyed ? "Lost the other eye as well" : "Lost an eye");
    const long long arms = getunitfx(unr, K(800));
    for (long long i = 0; i < arms && i < 100; i++) add(0, "Lost an arm");
    if (bit(c, 49)) add(0, "Slayed Soul");
}

// One pass over the whole row, counting or drawing as abrow.counting says. Called outside
// drawabilityrow, it works with whatever abrow holds at that time.
void abilityicons(int unr, int mnr, int magic)
{
    unitview u;
    if (!makeview(unr, mnr, u)) return;
    headers(u, magic);
    char tip[300];
    for (const abilityrow &row : abilityrows) {
        // Experience and the heroic ability are added by hand after the wounds, so the table's
        // rows for them are passed over.
        if (row.nr == 18 || row.nr == 22) continue;
        // A fresh value for each row, so that nothing written by a failed test reaches the next
        // tooltip.
        shown s;
        if (!holds(u, row, s)) continue;
        formattip(row, s, tip, sizeof tip);
        addabilityicon(row.nr, 1, tip);
    }
    // The wounds close the states of the moment, whichever of those showed.
    afflictionlines(unr);
    const int stars = xpstars(unr);
    // The stars go in as copies of one icon and take a single slot.
    if (stars > 0) addabilityicon(18, stars, "Experience");
    if (u.cnr >= 0 && com[u.cnr].heroability > 0) addabilityicon(22, 1, "Heroic Ability");
}

// Counts first, then draws in a width that fits, and returns the number of slots, not of icons,
// since a header icon counts as two.
int drawabilityrow(int unr, int mnr, int magic)
{
    abrow.counting = 1;
    abrow.count = 0;
    abilityicons(unr, mnr, magic);
    const int n = abrow.count;
    abrow.nextx = 0;
    // Up to 23 slots keep the step of 20, as 23 * 20 = 460; 24 would need 480 and get about 19.6
    // each. With no slots the comparison fails, so nothing is divided by 0.
    abrow.step = 20.0f * n > 470 ? 470.0f / n : 20;
    // Must be cleared before the second call, which would otherwise only count again.
    abrow.counting = 0;
    if (n > 0) {
        setnewlinemode(0);
        abilityicons(unr, mnr, magic);
        // Sets the mode to 1 whatever it was before the row.
        setnewlinemode(1);
    }
    return n;
}

void abilitytip(int unr, int mnr, int nr, char *out, int size)
{
    // Cleared first, so the text stays empty for an unusable unit or an ability that doesn't show.
    if (size > 0) out[0] = 0;
    unitview u;
    if (!makeview(unr, mnr, u)) return;
    for (const abilityrow &row : abilityrows) {
        if (row.nr != nr) continue;
        shown s;
        // Goes on looking, because a number can have a second row with another text, as the tests
        // on the percent sign allow.
        if (!holds(u, row, s)) continue;
        formattip(row, s, out, size);
        return;
    }
}

// Tests one ability and hands out the raw values instead of a text. The string may point into a
// static buffer of special, so copy it before asking again.
bool abilityshows(int unr, int mnr, int nr, abilityvalue *out)
{
    *out = abilityvalue{};
    unitview u;
    if (!makeview(unr, mnr, u)) return false;
    for (const abilityrow &row : abilityrows) {
        if (row.nr != nr) continue;
        shown s;
        if (!holds(u, row, s)) continue;
        *out = {s.v1, s.v2, s.str, s.f};
        return true;
    }
    return false;
}
