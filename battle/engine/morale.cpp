// Routing and army morale. Hits and frights only collect morale problems on
// a unit; whether a squad, the commanders or a whole army actually break is
// decided here, once a round for each side, in a fixed order of draws so a
// replay breaks the same squads.
#include "world/battle/rout.h"

#include <algorithm>
#include <array>

#include "world/battle/battlefield.h"
#include "battle/setup/batstart.h"
#include "battle/units/batops.h"
#include "units/remove.h"
#include "world/battle/batlog.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/armies/comlinks.h"
#include "world/armies/squad.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/monage.h"
#include "world/units/mountgroup.h"
#include "world/units/batroster.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

namespace {

// These are values of the unit's order field; the dispatcher handles 3 and 5 ahead of nearly all
// other orders.
constexpr uint8_t order_retreat = 3;
constexpr uint8_t order_rout = 5;
constexpr uint8_t order_fled = 8;
constexpr uint64_t AFFL_FRIGHT = uint64_t{1} << 52;  // frightened: tested for rout, then forgotten
constexpr int MAXMRLPROBLEMS = 25000;
constexpr int BROKEN = 10000;  // morale problems that always bring the test

// The test of batland matters when no battle is on: a unit whose lnr is also negative would
// otherwise match.
bool onbattle(const unitrec &u) { return u.hp > 0 && u.lnr == batland && batland >= 0; }
bool routing(const unitrec &u) { return u.order == order_rout; }
bool fighting(const unitrec &u) { return u.order != order_retreat && u.order != order_rout; }

void setrout(unitrec &u)
{
    u.order = order_rout;
    // The stage belongs to the order being replaced, so the rout starts from 0.
    u.ordstage = 0;
}

uint32_t monflag(const unitrec &u)
{
    // A type outside the table yields no flags, so such a unit counts as neither undead nor magic.
    if (u.mnr < 0 || u.mnr >= monstercap) return 0;
    return monster[u.mnr].flags2;
}

// A squad that has lost this share of its start size and whose morale is at
// most this low breaks outright once its problems reach the limit; -1 any
// morale. The last row needs only one problem.
struct lossrow {
    int pct;
    int maxmorale;
};
constexpr std::array<lossrow, 8> lossrows = {{
    {90, 7}, {85, 8}, {80, 9}, {75, 10}, {70, 11}, {65, 12}, {60, -1}, {30, -1},
}};

// Undead and magic beings without a commander who can lead them flee.
void leaderless(int a)
{
    bool undeadled = false, magicled = false;
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        const unitrec &u = unit[i];
        // Only commanders still fighting count as leaders; one that retreats or routs no longer
        // holds these units.
        if (u.owner != a || !onbattle(u) || !fighting(u)) continue;
        const int c = u2c(i);
        if (c < 0) continue;
        int und = 0, mag = 0;
        maxcomunits(c, &und, &mag);
        if (und > 0) undeadled = true;
        if (mag > 0) magicled = true;
    }
    if (!undeadled)
        for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
            const unitrec &u = unit[i];
            if (u.owner != a || !onbattle(u) || u2c(i) >= 0) continue;
            const uint32_t f = monflag(u);
            if ((f & m2_almostundead) && !(f & m2_norout)) rout(i);
        }
    if (!magicled)
        for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
            unitrec &u = unit[i];
            if (u.owner != a || !onbattle(u) || u2c(i) >= 0) continue;
            const uint32_t f = monflag(u);
            // A magic being that is also almost undead is left to the pass above, so it depends on
            // an undead leader alone.
            if ((f & m2_magicbeing) && !(f & (m2_almostundead | m2_norout))) u.order = order_rout;
        }
}

// The army-wide break value of the side, with its announcements.
int autobreak(int a)
{
    int good = 0;
    bool thinking = false, anycom = false;
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        const unitrec &u = unit[i];
        if (u.owner != a || !onbattle(u)) continue;
        // Units that retreat, rout or have fled are left out, so a single remaining unit without
        // fixed morale is enough to make the hit point tests below apply.
        const bool stays = u.order != order_retreat && u.order != order_rout && u.order != order_fled;
        if (stays && u.squad != -1) good++;
        if (stays && !isfixedmorale(i)) thinking = true;
        if (u2c(i) >= 0 && fighting(u)) {
            anycom = true;
            if (isimmobile(i)) good++;
        }
    }
    // Without a fighting commander the value starts at 125, which breakarmy turns into a rout of
    // the whole side.
    const int d = anycom ? 0 : 125;
    int b = d;
    const char *side = a == leftplayer ? "leftplayer" : "rightplayer";
    if ((a == leftplayer || a == rightplayer) && thinking) {
        const int f = teamhp(a, nullptr);
        const int m = teamhpmax[a == leftplayer ? 1 : 0];
        dbg("%s teamhp %d max %d (batround %d)\n", side, f, m, batround);
        // Below a quarter of the starting hit points gives 50, below half gives 25: 20 of 100 is
        // 2000 < 2500, and 40 of 100 is 4000 < 5000. The maximum keeps a 125 from being lowered,
        // and the step at half applies only while no army has been routed.
        if (100 * f < 25 * m)
            b = std::max(d, 50);
        else if (100 * f < 50 * m)
            b = armyrouted >= 0 ? d : std::max(d, 25);
    } else if (a == leftplayer || a == rightplayer) {
        dbg("%s mindless only (batround %d)\n", side, batround);
    }
    // Once the other side is routed this one gets -40, which cancels the results above; the
    // province and round rules below can still replace it.
    if (armyrouted >= 0 && armyrouted != a) b = -40;

    // The host step marks a province whose battle one side cannot keep up.
    if (batland >= 0 && (landmap[batland].terrain >> 39) & 1) {
        const landrec &l = land[batland];
        // The right side breaks only when the left owns the fort and the battle is not in the
        // castle; otherwise the left breaks.
        if (l.fortnr > 0 && batcastle <= 0 && l.fortowner == leftplayer) {
            if (a == rightplayer) b = 120;
        } else if (a == leftplayer) {
            b = 120;
        }
    }

    // The round limits replace the values set so far, with the later limit tested first. The left
    // side breaks after round 150, the right after 170.
    if (a == leftplayer) {
        if (batround > 160) b = 140;
        else if (batround > 150) b = 130;
    } else if (a == rightplayer) {
        if (batround > 180) b = 140;
        else if (batround > 170) b = 130;
    }

    // Such a battle has no army-wide break at all, and armyrouted stays as it was.
    if (farkillbattle) {
        b = 0;
    } else if (b >= 50) {
        if (a == 0) {
            batlogf("The Independent armies are routed");
        } else if (b >= 100 && a == 1) {
            dbg("temp armies are routed\n");
        } else if (b < 100 && a == rightplayer && laststand_def) {
            batlogf("The armies of %s are mostly routed", nationname(a, 0));
        } else {
            batlogf("The armies of %s are routed", nationname(a, 0));
        }
        // Later calls read this, so the side tested first can spare the other one through the -40
        // above.
        armyrouted = a;
        if (b >= 100)
            dbg("Army rout (%d) for %s\n", b, nationname(a, 0));
        else
            dbg2("Army rout 50 for %s (HP rout)\n", nationname(a, 0));
    }

    if (a == leftplayer)
        dbg2("Mrlreport (left): good%d broken%d autobreak%d\n", good, rightdead, b);
    else if (a == rightplayer)
        dbg2("Mrlreport (right): good%d broken%d autobreak%d\n", good, rightdead, b);
    if (b > 0) dbg("autobreak %d for %s\n", b, nationname(a, 0));
    return b;
}

void breakarmy(int a, int b)
{
    // At 100 or more the whole side routs, fixed morale or not. From 50 only commanders are at
    // risk, from 25 each unit gets one morale problem, and lower values do nothing.
    if (b >= 100) {
        for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
            unitrec &u = unit[i];
            if (u.owner == a && onbattle(u) && !routing(u)) setrout(u);
        }
    } else if (b >= 50) {
        const bool laststand = (a == leftplayer && laststand_att > 0) || (a == rightplayer && laststand_def > 0);
        for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
            unitrec &u = unit[i];
            if (u.owner != a || !onbattle(u) || u2c(i) < 0) continue;
            // Commanders who can reform or whose morale is fixed are passed over before any draw.
            if (canreform(i, nullptr, nullptr) >= 1 || isfixedmorale(i)) continue;
            if (!laststand) {
                setrout(u);
                continue;
            }
            const int x = drnsum(6, 2);
            const int y = drnsum(6, 2);
            // With a last stand a commander gets a roll: morale 12 with draws of 5 and 8 gives 17
            // < 18, and he breaks. A tie holds.
            if (getmorale(i) + x < y + 10) {
                dbg("%s failed to resist autobreak %d vs %d\n", unitname(i), x, y);
                setrout(u);
            } else {
                dbg("%s resisting autobreak %d vs %d\n", unitname(i), x, y);
            }
        }
    } else if (b >= 25) {
        dbg("Break tests for everyone (%s)\n", nationname(a, 0));
        for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
            unitrec &u = unit[i];
            // One problem per unit is one per squad, since squadmrlproblems takes the highest
            // count and not the sum. squadtests acts on it in the same call of morale.
            if (u.owner == a && onbattle(u) && u.moraleproblems < MAXMRLPROBLEMS) u.moraleproblems++;
        }
    }
}

void squadtests(int a)
{
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        unitrec &u = unit[i];
        // The first member found with problems stands for its squad. The counts of all members are
        // cleared at the end of the pass, so the others are skipped here and the squad is tested
        // once.
        if (u.owner != a || !onbattle(u) || routing(u) || u.moraleproblems <= 0) continue;
        const int s = u.squad;
        int l = 1, h = 1, g, m;
        // A unit without a squad is tested alone, as a squad of one that has lost nobody.
        if (s != -1) {
            // Sizes are raised to at least 1 because the start size is a divisor below.
            l = std::max(squadsize(s), 1);
            h = std::max(squadstartsize(s), 1);
            g = squadavgmorale(s);
            m = squadmrlproblems(s);
        } else {
            g = getmorale(i);
            m = u.moraleproblems;
        }
        // Half the present size, up to 100: 30 members need 15 problems, a single one needs none
        // beyond what brought it here.
        const int o = std::min(l / 2, 100);
        dbg("Squad %d (%s) has %d morale problems (ss %d/%d, limit %d, sm %d) round %d\n", s, unitname(i), m, l, h,
            o, g, batround);
        for (size_t r = 0; r < lossrows.size(); r++) {
            const lossrow &row = lossrows[r];
            const int need = r + 1 == lossrows.size() ? 1 : o;
            // A matching row makes the test certain but does not rout the squad by itself. With 24
            // left of 40 and 12 problems, the 60% row matches at any morale, since 24 <= 24 and
            // the limit is 12.
            if (l <= h * row.pct / 100 && (row.maxmorale < 0 || g <= row.maxmorale) && m >= need) {
                m = BROKEN;
                break;
            }
        }
        // Drawn even when the test is already certain, so the sequence of draws does not depend on
        // that.
        const int k = dn(4);
        bool test = m >= BROKEN;
        if (l <= k && m >= o) {
            dbg("morale: smallsquad check (%d/%d)\n", m, o);
            test = true;
        }
        if (test) {
            // The share still standing on a scale of 5, rounded: 12 of 40 gives (60 + 20) / 40 =
            // 2, a full squad 5. With morale 10 and a draw of 7, that squad has 19 and breaks when
            // the other draw is 6 or more.
            const int e = (5 * l + h / 2) / h;
            const int x = drnsum(6, 2);
            const int y = drnsum(6, 2);
            dbg("morale: squad %d (%s) check:___ goodmrl %d+%d badmrl %d+%d\n", s, unitname(i), e + g, x, 14, y);
            if (e + g + x < y + 14) {
                dbg("morale: break\n");
                if (s == -1) {
                    setrout(u);
                } else {
                    for (int j = battlewalknext(-1); j >= 0; j = battlewalknext(j)) {
                        unitrec &v = unit[j];
                        if (v.squad == s && onbattle(v) && !routing(v)) setrout(v);
                    }
                }
            }
        }
        // Problems are forgotten whether the squad held or broke, so they do not add up over
        // rounds. The unit's own count is cleared here because clearsquadmrl does nothing for
        // squad -1.
        u.moraleproblems = 0;
        if (s != -1) clearsquadmrl(s);
    }
}

void frightchecks()
{
    // The walk covers both sides, not only the one whose morale is being tested; the first call
    // after a fright settles it.
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) {
        unitrec &u = unit[i];
        if (!onbattle(u) || routing(u) || (u.affl & AFFL_FRIGHT) == 0) continue;
        const int x = drnsum(6, 2);
        const int y = drnsum(6, 2);
        const int mo = getmorale(i);
        // Milder than the squad test: at morale 10 the unit breaks only when the second draw is
        // more than 4 above the first.
        if (mo + x < y + 6) {
            batlog(i, -1, 4, "%s failed an individual rout check. (%d+%d vs %d+%d)", unitname(i), mo, x, 6, y);
            // A frightened steed throws off its rider first.
            if (ismount(i) && u.master >= 0 && unitattr(i, static_cast<ukey>(1121), 1) <= 0) separated(i, 1);
            // Looked at again because separated has just acted on the unit.
            if (u.hp > 0 && !routing(u)) setrout(u);
        } else {
            batlog(i, -1, 4, "%s passed an individual rout check. (%d+%d vs %d+%d)", unitname(i), mo, x, 6, y);
        }
    }
    // Cleared in a walk of its own so that units skipped above, such as those already routing,
    // lose the mark too.
    for (int i = battlewalknext(-1); i >= 0; i = battlewalknext(i)) unit[i].affl &= ~AFFL_FRIGHT;
}

}  // namespace

void morale(int a)
{
    if (a < 0) return;
    // The order matters: units that flee here no longer count as staying in autobreak, and the
    // problems breakarmy hands out must be there before squadtests. Side 3 has no army-wide break
    // but still takes the other tests.
    leaderless(a);
    if (a != 3) breakarmy(a, autobreak(a));
    squadtests(a);
    frightchecks();
}

int squadavgmorale(int squad)
{
    if (squad == -1) return -1;
    // Switched on only for this walk; a return added inside the loop would have to switch it off
    // again.
    setsquadcache(1);
    int sum = 0, n = 0;
    for (int i = squadwalknext(squad, -1); i >= 0; i = squadwalknext(squad, i)) {
        if (unit[i].squad != squad || unit[i].hp <= 0) continue;
        // Morale above 30 counts as 30, so one fearless member cannot carry the rest: 10 and 50
        // average 20.
        sum += std::min(getmorale(i), 30);
        n++;
    }
    setsquadcache(0);
    if (n == 0) return -1;
    // Rounds to the nearest whole number, halves upward: a sum of 25 over 2 members gives 13.
    return (sum + n / 2) / n;
}

int squadmrlproblems(int squad)
{
    if (squad == -1) return -1;
    int m = 0;
    for (int i = squadwalknext(squad, -1); i >= 0; i = squadwalknext(squad, i))
        if (unit[i].squad == squad && unit[i].hp > 0) m = std::max<int>(m, unit[i].moraleproblems);
    return m;
}

void clearsquadmrl(int squad)
{
    if (squad == -1) return;
    for (int i = squadwalknext(squad, -1); i >= 0; i = squadwalknext(squad, i))
        if (unit[i].squad == squad) unit[i].moraleproblems = 0;
}
