/*
 * Turns the pre-battle orders stored on a nation's commanders into engine orders for their squads,
 * and finds the unit that represents a squad. po walks the nation's commanders in the battle
 * province, lets preordertranslate choose the engine order, and for orders against an enemy asks
 * gettarget for one, passing squadrep's unit. Because squadrep accepts only units with a field
 * position, po has to run after deployment. The lookups share one membership test, squadunit, and
 * the searches by fours use the squad's list when the battle has one.
 */
#include "battle/setup/preorders.h"

#include "world/battle/battlefield.h"
#include "battle/orders/target.h"
#include "battle/setup/deploy.h"
#include "battle/units/batops.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"

namespace {

// Engine orders the squad orders become.
constexpr int ENG_RETREAT = 3;
constexpr int ENG_FIRE = 4;
constexpr int ENG_GUARD = 8;
constexpr int ENG_FIREDISTANCE = 11;
constexpr int ENG_ATTACK = 12;
constexpr int ENG_HOLDATTACK = 13;
constexpr int ENG_ATTACKLINES = 15;
constexpr int ENG_HOLDFIRE = 19;
constexpr int ENG_WALLS = 20;

bool squadunit(int i, int squad)
{
    const unitrec &u = unit[i];
    return u.squad == squad && u.hp > 0 && u.master < 0;
}

const char *targname(int g)
{
    return g >= 0 ? unittypename(g) : "none";
}

}  // namespace

int preordertranslate(int batorder, int formation, int *missile, int *targeted)
{
    // An enemy target is assumed from the start; the cases that need none, and the default, clear
    // t again.
    int m = 0, t = 1, o = 0;
    switch (batorder) {
    // The three line formations attack with the line order; form_block and form_checker take the
    // plain attack.
    case preord_attack:
        o = (formation == form_line || formation == form_loose || formation == form_double) ? ENG_ATTACKLINES
                                                                                            : ENG_ATTACK;
        break;
    case preord_fire: o = ENG_FIRE, m = 1; break;
    case preord_flyattack: o = ENG_ATTACK; break;
    case preord_holdattack: o = ENG_HOLDATTACK; break;
    case preord_firedistance: o = ENG_FIREDISTANCE, m = 1; break;
    case preord_holdfire: o = ENG_HOLDFIRE; break;
    case preord_walls: o = ENG_WALLS; break;
    case preord_guardcom: o = ENG_GUARD, t = 0; break;
    case preord_retreat: o = ENG_RETREAT, t = 0; break;
    // preord_none, preord_spells and the like end here with 0 and no target, which po merely logs.
    default: t = 0; break;
    }
    if (missile) *missile = m;
    if (targeted) *targeted = t;
    return o;
}

void po(int nation)
{
    // highestcom is itself a valid index, so the bound is inclusive and MAXCOMS keeps the walk
    // inside the array.
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const comrec &cm = com[c];
        const int cu = cm.unr;
        if (cu < 0 || cu >= MAXUNITS) continue;
        const unitrec &u = unit[cu];
        if (u.lnr != batland || u.owner != nation || u.hp <= 0 || u.master >= 0) continue;
        fatalif(u.mnr < 0, "po: bad m");
        for (int j = 0; j < COMSQUADS; j++) {
            const int s = cm.squad[j];
            if (s == -1) continue;
            const int bo = cm.batorder[j];
            int missile = 0, targeted = 0;
            const int eo = preordertranslate(bo, cm.squadflag[j], &missile, &targeted);
            if (targeted) {
                // r is -1 when nobody of the squad stands on the field, and gettarget is still
                // called with it.
                const int r = squadrep(s);
                const int g = gettarget(nation, cm.battarget[j], r, missile, 0);
                switch (bo) {
                case preord_attack: dbg2("preord_attack %s, targ %s\n", cm.name, targname(g)); break;
                case preord_fire: dbg2("preord_fire %s, targ %s\n", cm.name, targname(g)); break;
                case preord_holdattack:
                    dbg2("preord_holdatt %s, targ %s (tt %d)\n", cm.name, targname(g), cm.battarget[j]);
                    break;
                case preord_holdfire:
                    dbg2("preord_holdfire %s, targ %s (tt %d)\n", cm.name, targname(g), cm.battarget[j]);
                    break;
                case preord_walls:
                    dbg2("preord_walls %s, targ %s (tt %d)\n", cm.name, targname(g), cm.battarget[j]);
                    break;
                default: break;
                }
                // Without a valid target no order is set here, and the range check must come
                // before unit[g] is read.
                if (g >= 0 && g < MAXUNITS) setsquadorder(s, eo, g, unit[g].squad, -1);
            } else if (bo == preord_guardcom) {
                // A battle standing in for a special place has no one to
                // guard there.
                if (batland != 0)
                    setsquadorder(s, ENG_GUARD, cu, -1, -1);
                else
                    dbg2("preord_guardcom ignored\n");
            } else if (bo == preord_retreat) {
                setsquadorder(s, ENG_RETREAT, cu, -1, -1);
            } else {
                dbg2("no preorder: %s snr %d\n", cm.name, s);
            }
        }
    }
}

// The walk over every fourth unit from k on (after: -1 to begin), where
// only the squad's members matter.
static int squadwalk4(int squad, int k, int after)
{
    // Without a usable list the walk steps through the unit numbers of remainder k whatever their
    // squad, so callers must test membership themselves. after must be -1 or the unit last
    // returned, or adding 4 would land on another remainder.
    if (squad < 0 || !squadlisted() || squadoutside(squad)) {
        const int i = after < 0 ? k : after + 4;
        return i <= highestunit && i < MAXUNITS ? i : -1;
    }
    for (int i = squadlistnext(squad, after); i >= 0 && i <= highestunit; i = squadlistnext(squad, i))
        if (i % 4 == k) return i;
    return -1;
}

int squadfirst(int squad)
{
    if (squad == -1) return -1;
    for (int i = squadwalknext(squad, -1); i >= 0; i = squadwalknext(squad, i))
        if (squadunit(i, squad)) return i;
    return -1;
}

// With living members 5, 6 and 8 this gives 8, the only one of remainder 0, where a search in
// plain unit order gives 5.
int squadfirst4(int squad)
{
    if (squad == -1) return -1;
    for (int k = 0; k < 4; k++)
        for (int i = squadwalk4(squad, k, -1); i >= 0; i = squadwalk4(squad, k, i))
            if (squadunit(i, squad)) return i;
    return -1;
}

namespace {

// The four walks of every fourth unit, from 0, 1, 2 and 3 on in turn, over
// a squad's list meet first the lowest unit of the lowest remainder by 4
// that holds: one walk in unit order over the list finds it, and stops at
// the first unit of remainder 0 that holds. -2 when the squad has no list
// of the battle to walk.
template <class holds>
int lowestby4(int squad, holds ok)
{
    // -2 is kept apart from -1: it sends squadrep to the slow walks, while -1 is a real answer
    // that no unit holds.
    if (squad < 0 || !squadlisted() || squadoutside(squad)) return -2;
    int best = -1;
    for (int i = squadlistnext(squad, -1); i >= 0 && i <= highestunit; i = squadlistnext(squad, i)) {
        if (!ok(i)) continue;
        if (i % 4 == 0) return i;
        // The strict comparison keeps the lower unit when remainders are equal. For 6, 9 and 13
        // the remainders are 2, 1 and 1: 9 replaces 6, and 13 does not replace 9.
        if (best < 0 || i % 4 < best % 4) best = i;
    }
    return best;
}

}  // namespace

int squadrepmode = 0;
int64_t squadrepmisses = 0;
int64_t squadrephits = 0;

int squadnext(int unr)
{
    if (unr < 0) return -1;
    fatalif(unr >= MAXUNITS, "squadnext: bad unr");
    const int s = unit[unr].squad;
    if (s == -1) return -1;
    // The squad's holders above the unit, then from the first up to it.
    for (int i = squadwalknext(s, unr); i >= 0; i = squadwalknext(s, i))
        if (squadunit(i, s)) return i;
    // The wrapped walk stops short of unr, so a unit alone in its squad gets -1 and never itself.
    for (int i = squadwalknext(s, -1); i >= 0 && i < unr; i = squadwalknext(s, i))
        if (squadunit(i, s)) return i;
    return -1;
}

int squadrep(int squad)
{
    if (squad == -1) return -1;
    // A negative batx marks a unit that is not on the field, which is the only difference from
    // squadfirst4's test.
    auto stands = [squad](int i) { return squadunit(i, squad) && unit[i].batx >= 0; };
    const int rep = squadrepmode >= 0 ? lowestby4(squad, stands) : -2;
    if (squadrepmode == 0 && rep != -2) return rep;
    int walked = -1;
    for (int k = 0; k < 4 && walked < 0; k++)
        for (int i = squadwalk4(squad, k, -1); i >= 0; i = squadwalk4(squad, k, i))
            if (stands(i)) {
                walked = i;
                break;
            }
    // The comparing mode returns the slow walks' answer, and counts only the calls where the list
    // gave an answer to compare.
    if (squadrepmode == 1 && rep != -2) {
        squadrephits++;
        if (walked != rep) squadrepmisses++;
    }
    return walked;
}
