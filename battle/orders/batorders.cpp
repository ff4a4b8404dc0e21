// Battle orders kept sound during the fight.
#include "battle/orders/batorders.h"

#include "battle/combat/melee.h"
#include "battle/engine/batmove.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/bfquery.h"
#include "battle/engine/dispatch.h"
#include "battle/orders/handlers.h"
#include "battle/orders/target.h"
#include "battle/setup/preorders.h"
#include "battle/units/batops.h"
#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/armies/squad.h"
#include "world/nations/names.h"
#include "world/nations/nationteams.h"
#include "world/provinces/land.h"
#include "world/tables/attrkeys.h"
#include "world/units/mountgroup.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/tables/weapon.h"
#include "world/units/unitweapons.h"

namespace {

// The commander's index into his five battle-script entries.
int scriptindex(int cnr) { return com[cnr].batcval[0]; }

// A negative batx means the unit has no square on the field, so its position must not be used as a
// goal.
bool ongoodfield(int t)
{
    return t >= 0 && t < MAXUNITS && unit[t].hp > 0 && unit[t].lnr == batland && unit[t].batx >= 0;
}

// A rider whose mount does the fighting has no bow of its own to speak of.
int missilerange(int u, bool *ammo)
{
    *ammo = false;
    if (unit[u].master == -2 && unitattr(u, ukey(1056), 1) > 1) return 0;
    int r = 0, shots = 0;
    const int w = getmissileweapon(u, &r, &shots);
    // A weapon that counts no shots never runs out.
    auto loaded = [](int wnr, int n) { return wnr > 0 && wnr < weaponcap && (weapon[wnr].ammo <= 0 || n > 0); };
    if (loaded(w, shots) && r > 2) {
        *ammo = true;
        return r;
    }
    // Without a loaded weapon of range above 2 the unit is judged by the next one in its squad.
    // That weapon may report range 1 or 2, but receiveorder asks for at least 3 before it gives a
    // fire order.
    const int n = squadnext(u);
    if (n >= 0) {
        const int w2 = getmissileweapon(n, &r, &shots);
        if (loaded(w2, shots) && r > 0) {
            *ammo = true;
            return r;
        }
    }
    return 0;
}

// The unit the order aims at: the target squad's stand-in, else the target.
int aimed(const unitrec &r)
{
    // The squad is asked first, so the answer can be another unit than ordtarget.
    const int rep = squadrep(r.ordpar);
    return rep >= 0 ? rep : r.ordtarget;
}

void clearorder(int u)
{
    unitrec &r = unit[u];
    // The squad call comes first; the line after it also covers a unit that has no squad.
    if (r.squad != -1) setsquadorder(r.squad, 0, -1, -1, -1);
    r.order = 0;
}

bool noammo(const unitrec &r)
{
    for (int i = 0; i < 7; i++)
        if (r.ammo[i] > 0) return false;
    return true;
}

}  // namespace

// Chooses between shooting and charging for a unit without an order, and through it for its whole
// squad. The choice rests on its range, the order its commander gave the squad and the squad's
// formation. A unit that is dead, at 100 fatigue or more, already ordered or outside the battle
// province is left alone.
void receiveorder(int u)
{
    if (u < 0 || u >= MAXUNITS) return;
    unitrec &r = unit[u];
    if (r.hp <= 0 || r.fatigue >= 100 || r.order != 0 || r.lnr != batland) return;
    if (debuglevel >= 2) dbg2("receiveorder %s\n", unitdesc(u));
    const int c = r.squad != -1 ? squad2com(r.squad) : -1;
    int slot = -1;
    // slot stays -1 when no commander leads the squad or it is not on his list; the squad order
    // then counts as 0 and the formation is ignored.
    if (c >= 0)
        for (int i = 0; i < COMSQUADS; i++)
            if (com[c].squad[i] == r.squad) slot = i;
    const bool early = batround <= 1;
    int target = pickenemy(r.owner, early ? targ_any : targ_closest, u, 0);
    if (target < 0) return;
    // Up to round 1 a charge also names the enemy's squad, so it can outlive the single target.
    // Later charges name only the closest unit.
    int targetsquad = early ? unit[target].squad : -1;
    fatalif(r.mnr > 19999, "cro: bad m");
    bool ammo = false;
    const int range = missilerange(u, &ammo);
    int firetarget = -1;
    if (range >= 3) {
        const int sum = r.squad != -1 ? squadsizesum(r.squad) : 1;
        // The search is relaxed in steps: first with a threshold from the squad's size (a sum of
        // 30 gives 10 early, 6 later), then with 0, and last the charge target. So firetarget is
        // not negative when unit[firetarget] is read below.
        firetarget = gettarget(r.owner, early ? targ_any : targ_closest, u, 2, early ? sum / 3 : sum / 5);
        if (firetarget < 0) firetarget = gettarget(r.owner, targ_any, u, 2, 0);
        if (firetarget < 0) firetarget = target;
    }
    const int sqorder = (c >= 0 && slot >= 0) ? com[c].batorder[slot] : 0;
    int order, t, ts;
    if (range >= 3 && sqorder == 9) {
        order = 11;
        t = firetarget;
        ts = unit[firetarget].squad;
    } else if (range >= 3 && (sqorder != 1 || c < 0)) {
        // Any squad order but 1 lets a unit with enough range shoot; order 1 sends it to charge in
        // spite of its weapon.
        order = 4;
        t = firetarget;
        ts = unit[firetarget].squad;
    } else {
        order = 12;
        t = target;
        ts = targetsquad;
        if (c >= 0 && slot >= 0) {
            const int form = com[c].squadflag[slot];
            // Order 15 replaces the plain charge only while armyrouted is -1; removeobsoleteorders
            // withdraws it once that changes.
            if ((form == 1 || form == 2 || form == 4) && armyrouted == -1) order = 15;
        }
    }
    if (r.squad != -1)
        setsquadorder(r.squad, order, t, ts, -1);
    else
        putgrouporder(u, order, t, ts, -1);
}

// Works through three sources in turn: the battle script while entries remain, then the
// commander's standing order, then a fallback that depends on brave. A standing order that finds
// no weapon or no target leaves the order at 0 and so reaches the fallback.
void giveselford(int c, int brave)
{
    fatalif(c > 49999, "giveselford: bad cnr");
    if (c < 0) return;
    const int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].lnr != batland) return;
    unitrec &r = unit[u];
    // Fewer than five script entries used means the script still rules, so order 17 replaces
    // whatever he had, except orders 3 and 5.
    if (r.order != 3 && r.order != 5 && scriptindex(c) < 5) {
        if (debuglevel >= 2) dbg2("ord: %s got ORDER_SINGLES\n", unitdesc(u));
        r.order = 17;
        return;
    }
    // The script is used up, so its order is dropped; left in place, it would count as a current
    // order and end the method below.
    if (r.order == 17) r.order = 0;
    const int b = com[c].comorder, k = com[c].comtarget;
    // Without a standing order the current one is cleared and chosen anew; with one, an order
    // already held is kept.
    if (b == 0)
        r.order = 0;
    else if (r.order > 0)
        return;
    if (debuglevel >= 1) dbg("giveselford: %s, bebrave %d\n", unitdesc(u), brave);
    int range = 0, shots = 0;
    if (b == 7) {
        r.order = 3;
        if (debuglevel >= 2) dbg2("ord: %s -> retreat\n", unitdesc(u));
    } else if (b == 2 || b == 9 || (b == 0 && brave)) {
        // Standing order 9 becomes order 11, while 2, or a brave commander without one, becomes
        // order 4. No weapon or no target leaves the order at 0.
        if (getmissileweapon(u, &range, &shots) > 0 && range > 0) {
            const int t = pickenemy(r.owner, k, u, 2);
            if (t >= 0) {
                r.order = b == 9 ? 11 : 4;
                r.ordtarget = t;
                r.ordpar = unit[t].squad;
                r.ordpar2 = -1;
                if (debuglevel >= 2) dbg2("ord: %s -> fire\n", unitdesc(u));
            }
        }
    } else if (b == 1 || b == 3) {
        const int t = pickenemy(r.owner, k, u, 0);
        if (t >= 0) {
            r.order = 12;
            r.ordtarget = t;
            r.ordpar = unit[t].squad;
            if (debuglevel >= 2) dbg2("ord: %s -> charge\n", unitdesc(u));
        }
    } else if (b == 10) {
        r.order = 14;
        if (debuglevel >= 2) dbg2("ord: %s -> rear\n", unitdesc(u));
    } else if (b == 5) {
        r.order = 16;
        if (debuglevel >= 2) dbg2("ord: %s -> spell\n", unitdesc(u));
    } else if (b == 13) {
        r.order = 21;
        r.ordpar = 20;
        if (debuglevel >= 2) dbg2("ord: %s -> advspell\n", unitdesc(u));
    }
    // Fallback: a brave commander charges any enemy, and keeps order 0 if none is found; the
    // others go to the rear with order 18.
    if (r.order > 0) return;
    if (brave) {
        const int t = pickenemy(r.owner, targ_any, u, 0);
        if (t < 0) return;
        r.order = 12;
        r.ordtarget = t;
        r.ordpar = unit[t].squad;
        if (debuglevel >= 2) dbg2("ord: %s -> attack\n", unitdesc(u));
    } else {
        r.order = 18;
        if (debuglevel >= 2) dbg2("ord: %s -> autorear\n", unitdesc(u));
    }
}

// Runs each unit of the nation through a chain of tests: expired orders first, then lost targets,
// empty weapons, unsuitable fire targets, and last targets that are dropped while the order stays.
// The later tests read r.order afresh, so a unit cleared by one is skipped by the next.
void removeobsoleteorders(int nation)
{
    int removed = 0;
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u)) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation || r.lnr != batland || r.order == 0) continue;
        fatalif(r.mnr < 0, "roo: bad mnr");
        const int o = r.order;
        if (o == 9 && batround >= 2) {
            putgrouporder(u, 0, -1, -1, -1);
            removed++;
        } else if (o == 15 && armyrouted != -1) {
            putgrouporder(u, 0, -1, -1, -1);
            removed++;
        } else if (o == 13 && batround >= 2) {
            // From round 2 on order 13 turns into a charge, and order 19 below into fire, with the
            // old target kept.
            if (r.squad != -1) setsquadorder(r.squad, 12, r.ordtarget, r.ordpar, -1);
            removed++;
        } else if (o == 19 && batround >= 2) {
            if (r.squad != -1) setsquadorder(r.squad, 4, r.ordtarget, r.ordpar, -1);
            removed++;
        }
        // o is the order held on entry, so an order converted just above is not checked here until
        // the next call.
        if (o == 2 || o == 4 || o == 11 || o == 12) {
            fatalif(r.ordtarget > 599999, "bad att/fire ordr");
            const int t = r.ordtarget;
            const bool good = ongoodfield(t) && !sameteam(unit[t].owner, nation);
            if (!good) {
                const int rep = squadrep(r.ordpar);
                if (rep < 0 || sameteam(unit[rep].owner, nation)) {
                    if (debuglevel >= 2) dbg2("Removing flyatt order for %d %s (%d %d)\n", u, unitdesc(u), r.ordtarget, r.ordpar);
                    clearorder(u);
                    removed++;
                }
            }
        }
        if ((r.order == 4 || r.order == 11) && noammo(r)) {
            if (debuglevel >= 2) dbg2("Removing fire order for %d %s (%d %d)\n", u, unitdesc(u), r.ordtarget, r.ordpar);
            if (r.cnr < 0) clearorder(u);
            removed++;
        }
        // Shooting at a unit under order 3 or 5 is given up, so that the shooters can receive a
        // new target.
        if (r.order == 4 || r.order == 11) {
            const int a = aimed(r);
            if (a >= 0 && a < MAXUNITS && (unit[a].order == 5 || unit[a].order == 3)) {
                clearorder(u);
                removed++;
            }
        }
        if (r.order == 4 || r.order == 11) {
            const int a = aimed(r);
            if (a >= 0 && a < MAXUNITS && (unit[a].owner == nation || !safetarget(a))) {
                if (debuglevel >= 2) dbg2("Too high friendly fire for %s (unit%d snr%d)\n", unitdesc(u), a, r.ordpar);
                clearorder(u);
                removed++;
            }
        }
        const int pos = ubp(u);
        if ((r.order == 2 || r.order == 12 || r.order == 13) && pos == 9 && batround >= 1 && batround <= 3 &&
            r.batx >= 0 && ongoodfield(r.ordtarget)) {
            // How far the unit has moved beyond its target, mirrored for the two sides. For
            // leftplayer at column 20 with the target at column 10 it is 10, above 8, so the
            // target is dropped but the order stays.
            const int passed = r.owner == leftplayer ? r.batx - unit[r.ordtarget].batx
                                                     : unit[r.ordtarget].batx - r.batx;
            if (passed > 8) {
                r.ordtarget = r.ordpar = -1;
                if (debuglevel >= 2) dbg2("Removing target for unit %d (%s) passed\n", u, unitdesc(u));
                removed++;
            }
        }
        const int ro = r.order;
        if ((ro == 2 || ro == 4 || ro == 11 || ro == 12 || ro == 13 || ro == 19 || ro == 20) &&
            (pos == 5 || (pos == 9 && batround == 0) || (pos == 9 && ro == 4)) &&
            (r.ordtarget != -1 || r.ordpar != -1)) {
            // Only the target goes; the order itself stands. The test for a target still set keeps
            // a unit from being counted again on each call.
            r.ordtarget = r.ordpar = -1;
            if (debuglevel >= 2) dbg2("Removing target for unit %d (%s) auto\n", u, unitdesc(u));
            removed++;
        }
    }
    dbg2("removeobsoleteorders p%d, %d removed\n", nation, removed);
}

void ensuregoodorders(int nation)
{
    dbg2("ensuregoodorders p%d\n", nation);
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u)) {
        const unitrec &r = unit[u];
        // Units with a master are passed over, as order_attack refuses to move them too.
        if (r.hp <= 0 || r.owner != nation || r.lnr != batland || r.batx < 0 || r.master >= 0) continue;
        ensureorder(u);
    }
}

bool attacksquare(int u, int t, int ts, int *x, int *y)
{
    if (ongoodfield(t)) {
        *x = unit[t].batx;
        *y = unit[t].baty;
        return true;
    }
    const int rep = squadrep(ts);
    if (rep < 0 || unit[rep].lnr != batland) {
        unit[u].order = 0;
        return false;
    }
    *x = unit[rep].batx;
    *y = unit[rep].baty;
    return true;
}

// Returns 1 when the unit took its turn and 0 when it was still delayed, has a master, was busy
// with another action or had no square to go to.
int order_attack(int u, int t, int ts)
{
    if (u < 0 || u >= MAXUNITS) return 0;
    unitrec &r = unit[u];
    // Naming two units costs more than the step itself: only when traced.
    if (debuglevel >= 3)
        dbg3("order_attack %s(%d), delay %d, vicsnr %d, vic %s\n", unitdesc(u), u, batdelay(r), ts,
             t >= 0 && t < MAXUNITS ? unitdesc(t) : "none");
    if (batdelay(r) > 0 || r.master >= 0 || actstate(u) != 0) return 0;
    int x, y;
    if (!attacksquare(u, t, ts, &x, &y)) return 0;
    batmelee(u);
    // The delay is read again because melee comes first, and a unit it has delayed must not also
    // step. When no step was made, half a step's delay is charged: with a step delay of 20, 0
    // becomes 10.
    if (batdelay(r) <= 0 && oneautomove(u, x, y, 0) == 0) setbatdelay(r, batdelay(r) + stepdelay(u) / 2);
    return 1;
}

int order_fire(int u, int t, int ts)
{
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return 0;
    int total = 0;
    int m = u;
    // Each living member of the group shoots, up to ten of them, and a single non-zero result is
    // enough to skip the fallbacks below.
    for (int k = 0; k < 10 && m >= 0; k++, m = nextgroupmbr(m)) {
        if (debuglevel >= 3) dbg3("order_fire %s : %s\n", unitdesc(m), t >= 0 && t < MAXUNITS ? unitdesc(t) : "none");
        if (unit[m].hp > 0) total += order_fire2(m, t, ts);
    }
    if (total != 0) return total;
    if (isimmobile(u)) {
        const int f = randomfire(u);
        if (f != 0) return f;
    }
    // On terrain bit 29, the same bit that lowers the early weights in spellunitscore, a unit that
    // could not shoot closes in instead.
    if (batland >= 0 && (landmap[batland].terrain >> 29) & 1) return order_attack(u, t, ts);
    return 0;
}
