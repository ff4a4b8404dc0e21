// Target choice. Most target types draw random unit numbers a bounded
// number of times rather than scanning the table, and fall back on a
// general search; every draw is from the game generator, so a replay aims
// at the same units.
#include "battle/orders/target.h"

#include <algorithm>
#include <cstdlib>

#include "world/battle/battlefield.h"
#include "battle/units/batops.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/commagic.h"
#include "world/armies/squad.h"
#include "world/nations/names.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitcount.h"
#include "world/units/unitpred.h"
#include "world/units/unitweapons.h"
#include "world/units/batroster.h"

namespace {

// Finds a living enemy for a unit to aim at, or for a player when no unit is given. gettarget
// packs the player, the weapon's limits and the aimer's place into one search record, which the
// helpers read and leave unchanged. In the modes that mind range, a quick look around the unit can
// end the search early. Otherwise bytype tries the wished kind, and general takes over when that
// yields -1. Draws come from the shared generator, so adding, dropping or reordering one shifts
// the later random results.
struct search {
    int player;
    int unr;
    // Modes 1, 3 and 5 avoid friendly fire, modes 3 and up mind range, and modes above 4 give up
    // rather than scan the whole roster.
    int mode;
    // 0 when the unit has no usable missile weapon.
    int range;
    bool mind;    // the weapon never aims at units of fixed morale
    bool avoidff; // the square must be safe from friendly fire
    // False when no unit aims; x and y are then the field's centre and general ignores range.
    bool haspos;
    int x, y;
};

// The bounds check comes first, so callers may pass raw numbers such as com[c].unr or -1. An enemy
// is alive, stands on a square of this battle and belongs to neither the player nor the object
// nation.
[[gnu::always_inline]] inline bool enemy(const search &s, int t)
{
    if (t < 0 || t >= MAXUNITS) return false;
    const unitrec &r = unit[t];
    return r.hp > 0 && r.lnr == batland && r.batx >= 0 && r.owner != s.player && r.owner != OBJECTNATION;
}

bool mindok(const search &s, int t) { return !(s.mind && isfixedmorale(t)); }
bool ffok(const search &s, int t) { return !s.avoidff || safetarget(t); }

// Half the unit table, at most 20000 draws. With highestunit 999 that is 500, and loops that step
// by 2 make only 250 of them.
int draws()
{
    const int n = highestunit + 1;
    return n >= 40000 ? 20000 : n / 2;
}

// A slot drawn here may hold a dead unit or one outside the battle, so callers test it with enemy
// before anything else.
int randunit() { return rndn(highestunit + 1); }

// Reads the monster type's own weapon list, which ends at the first 0; numbers outside the weapon
// table are skipped.
bool hasmissileweapontype(int t)
{
    const monrec &m = monrow(unit[t].mnr);
    for (int i = 0; i < monweaponcap && m.weapon[i] != 0; i++) {
        const int w = m.weapon[i];
        if (w > 0 && w < weaponcap && weapon[w].range != 0) return true;
    }
    return false;
}

bool iscavalry(int t)
{
    // Speed alone is enough: a type with 20 or more ap counts as cavalry even without a mount.
    return ismounted(t) || (monrow(unit[t].mnr).flags & mf_mounted) || monrow(unit[t].mnr).ap >= 20;
}

// Draws commander slots rather than units, so a few commanders are found quickly among many
// soldiers. A slot that fails a test still uses up a try.
int commanderdraws(const search &s, int tries, bool mages)
{
    if (highestcom < 0) return -1;
    for (int i = 0; i < tries; i++) {
        const int c = rndn(highestcom + 1);
        const int t = com[c].unr;
        if (!enemy(s, t)) continue;
        if (mages && !magicuser(c)) continue;
        if (!mindok(s, t) || !ffok(s, t)) continue;
        return t;
    }
    return -1;
}

// Scans the whole roster and keeps the lowest score; on equal scores the earlier unit stays.
int closest(const search &s, int type)
{
    int best = -1, bestscore = 0;
    for (int t = battlewalknext(-1); t >= 0; t = battlewalknext(t)) {
        if (!enemy(s, t)) continue;
        const unitrec &r = unit[t];
        if (type == targ_closestplain && r.batstate > 0) continue;
        if (s.mode == 1 && !safetarget(t)) continue;
        if (!mindok(s, t) || !ffok(s, t)) continue;
        // Rows count half and up to 2 is added at random. An enemy 4 columns and 6 rows away
        // scores 4 + 3 + 0..2, so 7 to 9.
        int score = std::abs(r.batx - s.x) + std::abs(r.baty - s.y) / 2 + rndn(3);
        // The penalty leaves units with order 5 as targets only when the others are some 50
        // squares farther off.
        if (r.order == 5) score += 50;
        if (best < 0 || score < bestscore) {
            best = t;
            bestscore = score;
        }
    }
    if (best >= 0 && debuglevel >= 2) dbg2("Closest enemy (for %s, w %d) = %s, dist %d\n", s.unr >= 0 ? unitdesc(s.unr) : "-", 0,
                         unitdesc(best), bestscore);
    return best;
}

int rearmost(const search &s)
{
    int e = 0;
    for (int t = battlewalknext(-1); t >= 0; t = battlewalknext(t))
        if (unit[t].hp > 0 && unit[t].lnr == batland && unit[t].owner != s.player) e++;
    // The more units the other side has, the smaller the chance that each is considered. With e =
    // 30, p is 400 / 20 = 20 and a draw of 0 to 35 passes, 36 in 100; with e below 3, p is 40 and
    // 56 in 100 pass.
    const int p = 400 / (e / 3 + 10);
    int best = -1, bestdepth = -9999;
    for (int t = battlewalknext(-1); t >= 0; t = battlewalknext(t)) {
        if (!enemy(s, t)) continue;
        // The first enemy skips this draw, so while none has been accepted each one is considered.
        if (best >= 0 && rndn(100) > p + 15) continue;
        const unitrec &r = unit[t];
        // The right player's rear lies at high x and the left player's at low x, hence the sign.
        // Other owners get -99999, which is below the starting bestdepth, so they are not chosen.
        int depth = r.owner == rightplayer ? r.batx : (r.owner == leftplayer ? -r.batx : -99999);
        if (r.order == 5) depth -= 50;
        if (depth < bestdepth) continue;
        if (!mindok(s, t) || !ffok(s, t)) continue;
        best = t;
        bestdepth = depth;
    }
    if (debuglevel >= 2) dbg2("Rearmost enemy (for %s (%d)) en %d, rc %d, avff %d = %s (%d)\n", s.unr >= 0 ? unitdesc(s.unr) : "-",
         s.unr, e, p, s.avoidff ? 1 : 0, best >= 0 ? unitdesc(best) : "none", best);
    return best;
}

// Returns -1 when nothing fits, and for targ_any, which sends gettarget on to general.
int bytype(const search &s, int type)
{
    const int n = draws();
    switch (type) {
    case targ_mage: {
        // If drawing finds no magic user, the commander table is scanned with haspaths as the
        // test, and after that any enemy commander will do.
        int t = commanderdraws(s, 1500, true);
        if (t >= 0) return t;
        int last = -1;
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
            const int v = com[c].unr;
            if (!enemy(s, v) || !haspaths(c)) continue;
            last = (mindok(s, v) && ffok(s, v)) ? v : -1;
        }
        if (last >= 0) return last;
        return commanderdraws(s, 2500, false);
    }
    case targ_commander:
        return commanderdraws(s, 2500, false);
    case targ_archer:
    case targ_cavalry:
    case targ_flyer:
        for (int i = 0; i < n; i += 2) {
            const int t = randunit();
            if (!enemy(s, t)) continue;
            const bool fits = type == targ_archer ? hasmissileweapontype(t)
                              : type == targ_cavalry ? iscavalry(t)
                                                     : canflymounted(t, 0) != 0;
            if (fits && mindok(s, t) && ffok(s, t)) return t;
        }
        return -1;
    case targ_closest:
    case targ_closestplain:
        return closest(s, type);
    case targ_attr261: {
        // Draws come first to vary the choice; the scan below settles whether such an enemy exists
        // at all.
        for (int i = 0; i < n; i++) {
            const int t = randunit();
            if (enemy(s, t) && unitattr(t, ukey(261), 1) >= 1) return t;
        }
        int last = -1;
        for (int t = battlewalknext(-1); t >= 0; t = battlewalknext(t))
            if (enemy(s, t) && unitattr(t, ukey(261), 1) > 0) last = t;
        return last;
    }
    case targ_large:
        for (int i = 0; i < n; i++) {
            const int t = randunit();
            if (!enemy(s, t)) continue;
            const int size = getmountedsize(t);
            // Size 6 is accepted only after the first quarter of the draws, giving larger units a
            // head start: with n = 1000, from draw 250 on.
            if ((size >= 7 || (size >= 6 && i >= n / 4)) && mindok(s, t) && ffok(s, t)) return t;
        }
        return -1;
    case targ_rearmost:
        return rearmost(s);
    default:
        return -1;
    }
}

bool inrange(const search &s, int t)
{
    const int dx = unit[t].batx - s.x, dy = unit[t].baty - s.y;
    // Compares squares to avoid a root, edge included: at range 5 an offset of 3 and 4 is in (25
    // against 25), 4 and 4 is out (32).
    return s.range * s.range >= dx * dx + dy * dy;
}

int general(const search &s, int minsquad)
{
    const int n = draws();
    int relax = 0;
    int m = minsquad;
    for (int i = 0; i < n; i += 2) {
        const int t = randunit();
        if (!enemy(s, t) || unit[t].batstate != 0) continue;
        if (!mindok(s, t)) continue;
        // Too small a squad is refused at most three times, each refusal lowering the bar by a
        // tenth: 100, 90, 81, 72. After the third, squad size no longer matters, so small armies
        // still get aimed at.
        if (m > 1 && squadsizesum(unit[t].squad) < m && relax < 3) {
            relax++;
            m = m * 9 / 10;
            continue;
        }
        if (s.mode >= 3 && s.haspos && !inrange(s, t)) continue;
        if (!ffok(s, t)) continue;
        return t;
    }
    if (s.mode > 4) return -1;
    // Drawing can miss the few enemies left, so the roster is walked. This pass drops the squad
    // size and batstate tests, and modes up to 2 take the first enemy without minding friendly
    // fire.
    for (int t = battlewalknext(-1); t >= 0; t = battlewalknext(t)) {
        if (!enemy(s, t) || !mindok(s, t)) continue;
        if (s.mode <= 2 || !s.haspos) return t;
        if (inrange(s, t) && ffok(s, t)) return t;
    }
    return -1;
}

// 1 when an enemy stands on a square of the box around the searcher
// closer than its range: every square of the box read.
bool enemynearbox(const search &s)
{
    const int range = s.range;
    for (int x = s.x - range; x <= s.x + range; x++)
        for (int y = s.y - range; y <= s.y + range; y++) {
            if (!onfield(x, y)) continue;
            for (int i = 0; i < BFSQUNITS; i++) {
                const int t = battlefield.unit[x][y][i];
                // A -1 ends the square's list, while other negative entries are merely passed
                // over.
                if (t == -1) break;
                if (t < 0) continue;
                if (enemy(s, t) && distance(s.x, s.y, x, y) < range) return true;
            }
        }
    return false;
}

// The same from the squares the battle keeps in use: a square no living
// unit stands on holds no enemy. A square out of range is passed over
// before its units are read.
bool enemynearkept(const search &s)
{
    // Must answer just as enemynearbox does; nearwalkmode 1 compares the two.
    const int range = s.range;
    const int ya = std::max(s.y - range, 0), yb = std::min(s.y + range, std::min<int>(battlefield.height, BFMAX) - 1);
    const int xa = s.x - range, xb = std::min(s.x + range, std::min<int>(battlefield.width, BFMAX) - 1);
    for (int y = ya; y <= yb; y++) {
        int k = 0;
        const uint8_t *cols = fieldsquares(y, xa, xb, &k);
        for (int j = 0; j < k; j++) {
            const int x = cols[j];
            if (distance(s.x, s.y, x, y) >= range) continue;
            for (int i = 0; i < BFSQUNITS; i++) {
                const int t = battlefield.unit[x][y][i];
                if (t == -1) break;
                if (t >= 0 && enemy(s, t)) return true;
            }
        }
    }
    return false;
}

}  // namespace

int nearwalkmode = 0;
int64_t nearwalkchecks = 0;
int64_t nearwalkmisses = 0;

int gettarget(int player, int targtype, int unr, int mode, int minsquad)
{
    // Only the upper bound is checked, because a negative unr is allowed and means aiming from the
    // centre.
    if (unr > highestunit || unr >= MAXUNITS) return -1;
    search s{};
    s.player = player;
    s.unr = unr;
    int range = 0, shots = 0, w = 0;
    if (unr >= 0) w = getmissileweapon(unr, &range, &shots);
    // A unit whose first weapon strikes in melee has no missile weapon.
    if (w <= 0 || w >= weaponcap || range <= 0) {
        w = 0;
        range = 0;
    }
    s.mind = w > 0 && (weapon[w].flags & wf_mind);
    // A weapon with att above 20 stops minding friendly fire: modes 1, 3 and 5 become 2, 4 and 6.
    // This must come before avoidff is set from the mode.
    if ((mode == 1 || mode == 3 || mode == 5) && w > 0 && weapon[w].att > 20) mode++;
    s.avoidff = mode == 1 || mode == 3 || mode == 5;
    if ((mode == 5 || mode == 6) && range > 11) range = 11;
    s.mode = mode;
    s.range = range;
    if (unr >= 0) {
        getbatpos(unr, &s.x, &s.y);
        s.haspos = true;
    } else {
        s.x = battlefield.width / 2;
        s.y = battlefield.height / 2;
        s.haspos = false;
    }

    // Spares the costly search when nobody is near. The box grows with the square of the range, 35
    // by 35 squares at 17, so longer ranges skip the look. With range 0 no distance is below the
    // range, and the answer is -1 at once.
    if (mode >= 3 && range <= 17 && s.haspos) {
        bool near = nearwalkmode < 0 || !fieldsquareslisted ? enemynearbox(s) : enemynearkept(s);
        if (nearwalkmode > 0) {
            nearwalkchecks++;
            const bool plain = enemynearbox(s);
            if (plain != near) nearwalkmisses++;
            near = plain;
        }
        if (!near) {
            dbg2("gettarget player %d targtype %d unr %d mode %d = -1 (quick)\n", player, targtype, unr, mode);
            return -1;
        }
    }

    int t = bytype(s, targtype);
    if (t < 0) t = general(s, minsquad);
    if (debuglevel >= 2) dbg2("gettarget player %d '%s' targtype %d unr %s (%d) eu %s (%d) mode %d range %d\n", player, "", targtype,
         unr >= 0 ? unitdesc(unr) : "-", unr, t >= 0 ? unitdesc(t) : "none", t, mode, range);
    return t;
}

int pickenemy(int player, int targtype, int unr, int mode) { return gettarget(player, targtype, unr, mode, 0); }

int autotarget(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return -1;
    // Types with bit 21 of flags2 look for attribute 261 first. Mode 0 leaves range and friendly
    // fire out of the choice.
    const int type = (monrow(unit[unr].mnr).flags2 & (1u << 21)) ? targ_attr261 : targ_any;
    return gettarget(unit[unr].owner, type, unr, 0, 0);
}

int randomunitnear(int unr, int dist, int filter)
{
    int cx, cy;
    if (unr >= 0 && unr < MAXUNITS) {
        getbatpos(unr, &cx, &cy);
    } else {
        cx = battlefield.width / 2;
        cy = battlefield.height / 2;
    }
    // Static, so each call overwrites it and two threads must not run this at once. The walk stops
    // at 1000 finds, leaving later units out of the draw.
    static int found[1000];
    int n = 0;
    for (int t = battlewalknext(-1); t >= 0 && n < 1000; t = battlewalknext(t)) {
        const unitrec &r = unit[t];
        if (r.hp <= 0 || r.lnr != batland || r.batx < 0) continue;
        if (distance(cx, cy, r.batx, r.baty) > dist) continue;
        const bool object = r.owner == OBJECTNATION;
        if (filter == 0 && object) continue;
        if (filter == 1 && !object) continue;
        if (filter >= 2 && (!object || unitattr_nofx(t, ukey(1087), 1) != filter)) continue;
        found[n++] = t;
    }
    return n > 0 ? found[rndn(n)] : -1;
}
