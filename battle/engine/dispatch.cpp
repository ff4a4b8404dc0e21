// What a unit does when its delay runs out.
#include "battle/engine/dispatch.h"

#include <algorithm>
#include <cstdlib>

#include "battle/combat/melee.h"
#include "battle/engine/batmove.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/bfquery.h"
#include "battle/orders/batorders.h"
#include "battle/orders/handlers.h"
#include "battle/orders/missile.h"
#include "battle/orders/target.h"
#include "battle/setup/preorders.h"
#include "battle/setup/batstart.h"
#include "units/remove.h"
#include "world/battle/batlog.h"
#include "world/units/mounts.h"
#include "magic/casttime.h"
#include "battle/magic/communion.h"
#include "battle/magic/compcast.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/nations/names.h"
#include "world/tables/attrkeys.h"
#include "world/tables/monster.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"

// Per-action checksum lines in the log, for hunting a replay that drifts.
int batcrclog = 0;

namespace {

bool affl(const unitrec &r, int bit) { return (r.affl >> bit) & 1; }

uint32_t monflags32(int unr) { return monrow(unit[unr].mnr).flags2; }

// The sum stops at 32000: a unit with 31000 ticks left that gets 3650 more waits 32000.
void adddelay(unitrec &r, int ticks) { setbatdelay(r, std::min(32000, batdelay(r) + ticks)); }

// The range test comes first because t may be a stale or unset order target and indexes the unit
// table. A batx below 0 also rules out a carried unit, whose batx is -2.
bool placedhere(int t)
{
    return t >= 0 && t < MAXUNITS && unit[t].hp > 0 && unit[t].lnr == batland && unit[t].batx >= 0;
}

// Afflictions and nature that take over the unit's turn; true when one did.
bool afflictionturn(int u)
{
    // The first condition that takes the turn ends the chain, so the order of the tests is a
    // priority and also fixes which random draws are made. Returning true keeps runorder from
    // being called.
    unitrec &r = unit[u];
    if (affl(r, 51)) {
        // This one works once: the bit is cleared before the turn is spent.
        r.affl &= ~(uint64_t{1} << 51);
        order_stupid(u, 5);
        return true;
    }
    if (affl(r, 7) && rndn(100) < 50) {
        order_stupid(u, 5);
        return true;
    }
    if (affl(r, 34)) {
        if (rndn(100) < 30) {
            idle(u);
            return true;
        }
        // This draw happens only when the first one failed, so about 30% of turns go idle, 14% go
        // to order_stupid, and the other 56% go on to the tests below.
        if (rndn(100) < 20) {
            order_stupid(u, 5);
            return true;
        }
    }
    if (affl(r, 54)) {
        if (rndn(100) < 75)
            idle(u);
        else
            order_stupid(u, 5);
        return true;
    }
    if (affl(r, 37) && rndn(100) < 25) {
        // The turn is lost even when a delay is already running; only a unit with none gets a new
        // delay, of 3650 to 3849 ticks, and a log line.
        if (batdelay(r) <= 0) {
            batlog(u, -1, 3, "Dementia causing a moment of inaction");
            adddelay(r, 3650 + rndn(200));
        }
        return true;
    }
    const uint32_t mf = monflags32(u);
    // The permanent conditions come after the afflictions. Bits 21, 22 and 23 of the type choose
    // kinds 2, 3 and 4, and a unit with several gets the lowest; bit 8 of the unit's own flags
    // also leads to kind 4.
    if (mf & (1u << 21)) {
        order_stupid(u, 2);
        return true;
    }
    if (mf & (1u << 22)) {
        order_stupid(u, 3);
        return true;
    }
    if ((getunitflags(u) & (uint64_t{1} << 8)) || (mf & (1u << 23))) {
        order_stupid(u, 4);
        return true;
    }
    return false;
}

void setdelayif0(unitrec &r, int ticks)
{
    if (batdelay(r) <= 0) setbatdelay(r, ticks);
}

void runorder(int u)
{
    // Order, target and parameter are copied first, so calls that rewrite the record during the
    // turn do not change which branch runs or what it is passed.
    unitrec &r = unit[u];
    const int o = r.order, t = r.ordtarget, p = r.ordpar;
    if (o == 17) {
        ord_singles(u);
        return;
    }
    if (o == 5) {
        ord_rout(u);
        return;
    }
    if (o == 3) {
        ord_retreat(u);
        return;
    }
    // Tested after orders 17, 5 and 3, so a type with this bit can still rout or retreat, while
    // its other orders give way to order_stupid.
    if (monflags32(u) & (1u << 20)) {
        order_stupid(u, 1);
        return;
    }
    switch (o) {
    case 12:
        // The result is not looked at: order_attack and ord_ridersfire are called whether or not
        // the unit took off, just as for order 2.
        flyattack(u, t, p);
        [[fallthrough]];
    case 2:
        order_attack(u, t, p);
        ord_ridersfire(u);
        break;
    case 15:
        ord_guard(u, t, p);
        break;
    case 8:
        ord_guardcorpse(u, t);
        break;
    case 11:
        // Keeping distance is tried only at least 5 squares from either side edge: on a field 40
        // wide, that is x from 5 to 34.
        if (r.batx >= 5 && r.batx < battlefield.width - 5) ord_keepdist(u, t, p);
        order_fire(u, t, p);
        ord_stall(u);
        break;
    case 4:
        if (!isfixedmorale(u)) groupnearbyfire(u);
        order_fire(u, t, p);
        ord_ridersfire(u);
        ord_stall(u);
        break;
    case 14:
    case 18:
        preparespell(u, 0);
        if (!isfixedmorale(u)) groupnearbyfire(u);
        randomfire(u);
        ord_rear(u);
        // The one step in which order 18 differs from 14: a commander for whom bebrave is positive
        // gives itself a new order.
        if (o == 18 && r.cnr >= 0 && bebrave(r.cnr) > 0) giveselford(r.cnr, 1);
        lateadvance(u);
        break;
    case 13:
    case 19:
    case 20:
        if (!isfixedmorale(u)) groupnearbyfire(u);
        randomfire(u);
        setdelayif0(r, 750 + rndn(500));
        break;
    case 21: {
        int d = p;
        advclose(u, d);
        // With no delay after the first advance, the stored parameter shrinks by 5 for the next
        // turn, but not below 5: 20 becomes 15, and 7 becomes 5.
        if (batdelay(r) <= 0) {
            r.ordpar = std::max(d - 5, 5);
            preparespell(u, 0);
        }
        advclose(u, 0);
        preparespell(u, 0);
        ord_ridersfire(u);
        ord_stall(u);
        lateadvance(u);
        break;
    }
    case 16:
        preparespell(u, 0);
        ord_ridersfire(u);
        ord_stall(u);
        lateadvance(u);
        break;
    case 0:
        if (debuglevel >= 2) dbg2("%s has no order\n", unitdesc(u));
        adddelay(r, 1000);
        break;
    default:
        if (debuglevel >= 2) dbg2("%s has no unknown order\n", unitdesc(u));
        adddelay(r, 1000);
        break;
    }
}

}  // namespace

void tickunit_wake(int u, int a)
{
    if (u < 0 || u >= MAXUNITS) return;
    unitrec &r = unit[u];
    if (r.hp <= 0) return;
    // A unit with neither wait running skips the countdown and acts at once.
    if (batdelay(r) != 0 || firedelay(r) != 0) {
        auto lower = [a](unitrec &x) {
            setbatdelay(x, std::max(0, batdelay(x) - a));
            setfiredelay(x, std::max(0, firedelay(x) - a));
        };
        if (r.master == -2) {
            linkmounts_if(u);
            for (int i = 0; i < MOUNTSLOTS; i++) {
                const int m = r.mount[i];
                // The first negative slot ends the mount list, so mounts must fill the slots from
                // the front.
                if (m < 0) break;
                if (m < MAXUNITS) lower(unit[m]);
            }
        }
        lower(r);
        // Only the main delay holds the unit back. With 300 and 500 ticks left and 320 passing,
        // the waits become 0 and 180, and the unit acts with its follow-up still pending.
        if (batdelay(r) > 0) return;
    }
    executeorder(u);
}

int executeorder(int u)
{
    if (u < 0 || u > highestunit || u >= MAXUNITS) {
        bugcheck(1, "exeord: bad unr");
        return 0;
    }
    unitrec &r = unit[u];
    // As actsnever says.
    if (r.hp <= 0 || r.lnr != batland || r.owner == OBJECTNATION || r.mnr < 0) return 0;
    if (batcrclog) dbg("  batcrc %d (%d)\n", unitchecksum(), batticks);
    if (debuglevel >= 2)
        dbg2("executeorder: %s (%d) preparing %d, order %d\n", unitdesc(u), u, r.actionstate, r.order);

    // Negative states are actions in progress, positive ones the number of a spell being prepared,
    // and 0 means free to follow orders. Most branches clear the state before acting, so a state
    // set during the action survives; after groupmelee it is cleared last, so one set there does
    // not.
    const int s = r.actionstate;
    bool ordersstep = false;
    if (s == -1) {
        groupmelee(u, -1, -1);
        r.actionstate = 0;
    } else if (s == -2 || s == -4) {
        // States -2 and -4 are set by flyattack; the flight goes on with the target stored in the
        // order.
        ord_fly(u, r.ordtarget, r.ordpar);
    } else if (s == -3 || s == -5) {
        r.actionstate = 0;
        batmelee(u);
    } else if (s == -6) {
        r.actionstate = 0;
        retreatunit(u, 0, -9);
    } else if (s == -7 || s == -8) {
        const int landed = s == -8 ? -5 : -3;
        // If a delay is still running, nothing happens here and the state stays, so a later call
        // can finish the landing.
        if (r.hp > 0 && batdelay(r) <= 0) {
            // The stored target may have fallen or left since the order was given, so it is
            // checked again before autotarget looks for another.
            int t = placedhere(r.ordtarget) ? r.ordtarget : -1;
            if (t < 0 && r.lnr == batland) t = autotarget(u);
            if (t >= 0) {
                flyto(u, unit[t].batx, unit[t].baty);
                r.actionstate = static_cast<int16_t>(landed);
                setbatdelay(r, 300 + rndn(200));
            } else {
                if (debuglevel >= 1) dbg("landguard aborted for %s\n", unitdesc(u));
                r.order = 0;
                r.actionstate = static_cast<int16_t>(landed);
                setbatdelay(r, 100 + rndn(100));
            }
        } else if (r.hp <= 0) {
            r.actionstate = 0;
        }
    } else if (s == -9) {
        r.actionstate = 0;
        // A prepparam of 30 passes 70 to fire. Target and parameter are reset afterwards so that
        // the shot is not repeated.
        fire(u, r.preptarget, 100 - r.prepparam);
        r.preptarget = -1;
        r.prepparam = 0;
    } else if (iscommunionslave(u, -1) && countcommunionmasters(u, -1) > 0) {
        idle(u);
    } else if (s > 0) {
        const int f = r.prepparam & 1;
        r.actionstate = 0;
        r.prepparam = 0;
        if (r.cnr >= 0) comp_castspell(r.cnr, s, batview_open, batround, f);
        const int ct = spellcasttime(u, s, nullptr);
        // Half the casting time plus a spread of -500 to 499, at least 100: a time of 2000 gives
        // 500 to 1499 ticks. The delay is set even when the unit is no commander and casts
        // nothing.
        setbatdelay(r, std::max(100, rndn(1000) + ct / 2 - 500));
    } else {
        ordersstep = true;
    }

    if (ordersstep) {
        const int mount = r.master == -2 ? mountgroupmbr(u, 0) : -1;
        // Dismounting replaces the whole turn: neither afflictions nor the order are looked at,
        // even when a running delay postpones it.
        if (mount >= 0 && actstatemounted(u) >= 2 && actstate(u) == 0 &&
            unitattr(u, ukey(1121), 1) <= 0) {
            if (batdelay(r) <= 0) {
                if (debuglevel >= 1) dbg("order_dismount %s\n", unitdesc(u));
                for (int k = 0; k <= highestunit && k < MAXUNITS; k++) {
                    unitrec &m = unit[k];
                    if (m.hp > 0 && (k == mount || m.master == mount)) adddelay(m, 1000);
                }
                separated(u, 0);
                batlog(u, -1, 3, "%s dismounts", unitdesc(u));
            }
        } else if (!afflictionturn(u)) {
            runorder(u);
        }
    }

    if (batcrclog) dbg("    batcrc %d\n", unitchecksum());
    // Whatever branch ran, the unit leaves with a delay; otherwise it would be dispatched again on
    // the next tick.
    if (batdelay(r) <= 0) {
        if (debuglevel >= 2) dbg2("%s has no delay\n", unitdesc(u));
        adddelay(r, 1000);
    }
    return 1;
}

int idle(int u)
{
    if (u < 0 || u >= MAXUNITS) return 0;
    unitrec &r = unit[u];
    // A running delay is kept, even one shorter than 10000.
    if (batdelay(r) > 0) return 0;
    setbatdelay(r, 10000);
    return 1;
}

int randomfire(int u)
{
    if (u < 0 || u >= MAXUNITS) return 0;
    unitrec &r = unit[u];
    if (batdelay(r) > 0 || firedelay(r) > 0 || actstate(u) != 0) return 0;
    batmelee(u);
    // A delay set by batmelee is the sign that it struck; then no shot follows.
    if (batdelay(r) > 0) return 1;
    int range = 0, shots = 0;
    if (getmissileweapon(u, &range, &shots) <= 0 || range <= 0) return 0;
    const int t = pickenemy(r.owner, targ_any, u, 3);
    if (t < 0) return 0;
    dbg2("ord: Random fire target for unr%d = x%d y%d\n", u, unit[t].batx, unit[t].baty);
    shoot(u, t);
    return 1;
}

int flyattack(int u, int t, int ts)
{
    if (u < 0 || u >= MAXUNITS) return 0;
    unitrec &r = unit[u];
    // A group member with a leader does not take off by itself; the leader flies for the group.
    if (batdelay(r) > 0 || r.master >= 0 || !canflymounted(u, 1) || actstate(u) != 0) return 0;
    batmelee(u);
    if (batdelay(r) > 0) return 1;
    if (actstate(u) != 0) return 0;
    int x, y;
    if (!attacksquare(u, t, ts, &x, &y)) return 0;
    // The larger of the two axis distances counts: 3 across and 7 down is 7, far enough to fly.
    const int d = std::max(std::abs(x - r.batx), std::abs(y - r.baty));
    // This type flag brings flight at any distance, with a wait of 2000 instead of 7500 ticks.
    // Without it, targets nearer than 6 squares are approached by one ordinary move.
    if (getmonflags2(u) & (uint64_t{1} << 38)) {
        r.actionstate = -4;
        setbatdelay(r, 2000);
    } else if (d >= 6) {
        r.actionstate = -2;
        setbatdelay(r, 7500);
    } else {
        oneautomove(u, x, y, 0);
    }
    return 1;
}
