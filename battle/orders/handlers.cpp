// The order handlers. Each call does at most one action for one unit and
// sets its delay; nothing here loops over time or keeps state of its own.
#include "battle/orders/handlers.h"

#include <algorithm>
#include <cstdlib>

#include "world/armies/aivalues.h"
#include "battle/combat/melee.h"
#include "battle/engine/batmove.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "world/battle/bfquery.h"
#include "battle/engine/dispatch.h"
#include "battle/orders/batorders.h"
#include "battle/orders/missile.h"
#include "battle/orders/target.h"
#include "battle/setup/batstart.h"
#include "battle/units/batops.h"
#include "units/create.h"
#include "units/remove.h"
#include "world/battle/shape.h"
#include "world/battle/batlog.h"
#include "world/battle/floattext.h"
#include "battle/view/encmap.h"
#include "world/battle/sqflags.h"
#include "world/units/mounts.h"
#include "magic/casttime.h"
#include "battle/magic/hitunit.h"
#include "magic/items/itemspells.h"
#include "magic/items/itemuse.h"
#include "world/tables/spell.h"
#include "world/tables/spellnames.h"
#include "battle/magic/bestspell.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/armies/armyval.h"
#include "world/armies/commagic.h"
#include "world/nations/names.h"
#include "world/tables/monster.h"
#include "world/tables/weapon.h"
#include "world/units/combatterms.h"
#include "world/units/combatval.h"
#include "world/units/mountgroup.h"
#include "world/units/speed.h"
#include "world/units/unit.h"
#include "world/units/unitcount.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"
#include "world/units/batroster.h"

namespace {

// Attribute numbers reach uattr as ukey, and this cast lets the handlers write them as plain
// integers.
constexpr ukey uk2(int n) { return static_cast<ukey>(n); }

// Guards reads of unit[]. The -1 that the searches here return for "nobody" fails it, so such a
// result can be passed straight on.
bool okunr(int u) { return u >= 0 && u < MAXUNITS; }

// A negative batx means the unit has no square, so a living unit in this battle's land can still
// fail the test. Passing it makes unit[u] usable as a target with a real position.
bool onthefield(int u)
{
    return okunr(u) && unit[u].hp > 0 && unit[u].lnr == batland && unit[u].batx >= 0;
}

// The clamp keeps a delay within 0 to 32000, which fits the 16 bits in which ord_rider saves it.
// Adding 1000 to 31500 therefore gives 32000, not an overflow.
void setdelay(unitrec &r, int ticks) { setbatdelay(r, std::clamp(ticks, 0, 32000)); }
void adddelay(unitrec &r, int ticks) { setdelay(r, batdelay(r) + ticks); }
// Charges the time of a step that was not taken. Handlers use it after a blocked move, so the unit
// does not come straight back with no delay and try the same move again.
void waitstep(int u) { adddelay(unit[u], stepdelay(u)); }

bool hasmissile(int u) { return getmissileweapon(u, nullptr, nullptr) > 0; }

// Counted friends: same nation, no commander, placed, not retreating,
// routing or guarding a corpse.
bool countedfriend(int u, int nation)
{
    const unitrec &r = unit[u];
    return r.hp > 0 && r.owner == nation && r.cnr < 0 && r.lnr == batland && r.batx >= 0 && r.order != 3 &&
           r.order != 5 && r.order != 8;
}

// The first live, placed, free unit of the squad, searched in four
// interleaved passes.
int squadfirst(int squad)
{
    if (squad < 0) return -1;
    // Each pass accepts the unit numbers with one remainder modulo 4, so the remainder outranks
    // the walk's order: unit 8 is found in pass 0, before unit 5 in pass 1. A carried unit, whose
    // master is 0 or more, is passed over.
    for (int start = 0; start < 4; start++)
        for (int u = squadwalknext(squad, -1); u >= 0; u = squadwalknext(squad, u)) {
            const unitrec &r = unit[u];
            if (u % 4 == start && r.squad == squad && r.hp > 0 && r.lnr == batland && r.batx >= 0 && r.master < 0)
                return u;
        }
    return -1;
}

// A random live, placed, free member of the squad (see order_fire2).
int squadrandom(int squad)
{
    if (squad < 0) return -1;
    // At most 16 candidates are kept. In a larger squad the draw is therefore among the first 16
    // found, with the drawn parity taking precedence.
    int cand[16], n = 0;
    const int par = rndn(2);
    // The units of the drawn parity first, then the others: only the
    // squad's holders can answer, so its own walk is taken twice.
    bool reachedend = true;
    for (int u = squadwalknext(squad, -1); u >= 0; u = squadwalknext(squad, u)) {
        const unitrec &r = unit[u];
        // The land is not tested here, unlike in squadfirst, so the callers compare lnr with
        // batland themselves before using the answer.
        if (u % 2 == par && r.squad == squad && r.hp > 0 && r.batx >= 0 && r.master < 0) {
            cand[n++] = u;
            if (n == 16) {
                reachedend = false;
                break;
            }
        }
    }
    // Runs when the first walk ended without filling the array. If 16 units of the drawn parity
    // were found, the other parity has no place left and is skipped.
    if (reachedend)
        for (int u = squadwalknext(squad, -1); u >= 0 && n < 16; u = squadwalknext(squad, u)) {
            const unitrec &r = unit[u];
            if (u % 2 != par && r.squad == squad && r.hp > 0 && r.batx >= 0 && r.master < 0) cand[n++] = u;
        }
    if (n == 0) return -1;
    return cand[rndn(n)];
}

int closestenemy(int u) { return gettarget(unit[u].owner, targ_closest, u, 0, 0); }

int stepto(int u, int x, int y) { return oneautomove(u, x, y, 0); }

// A battle fought on a hand-made scene, whose squares carry escape marks
// and scene roles. Every battle loads a map of some name, so the name of
// the loaded map says nothing of this.
bool encountermap() { return batmapenc[0] != 0; }

// The right player's home is the last column, for example 59 on a field 60 wide; any other owner
// gets column 0.
int homecolumn(int u) { return unit[u].owner == rightplayer ? battlefield.width - 1 : 0; }

}  // namespace

// Tells whether the counted friends, without the unit itself, together reach the threshold. For a
// unit of strength 40 the callers pass 20, so friends of 12 and 9 are enough. Strength 1 halves to
// 0, and a threshold of 0 is met even with no friends.
int friendsstrength(int unr, int threshold)
{
    if (!okunr(unr)) return 0;
    const int nation = unit[unr].owner;
    int sum = 0;
    const unitstrhold strs;
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u)) {
        if (u == unr || !countedfriend(u, nation)) continue;
        sum += unitstr(u);
        // The walk stops as soon as the sum is enough, since the callers need a yes or no and not
        // the total.
        if (sum >= threshold) return 1;
    }
    return sum >= threshold ? 1 : 0;
}

// Both end columns count as inside the range.
int anyfriendinxrange(int nation, int x0, int x1)
{
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u))
        if (countedfriend(u, nation) && unit[u].batx >= x0 && unit[u].batx <= x1) return 1;
    return 0;
}

// Picks the smallest column whatever the nation's side, so it is the rear as the left player sees
// it. For the right player the rear unit comes from frontmostfriend. The answer is -1 without
// counted friends, and on a tie the first in the walk stays.
int rearmostfriend(int nation)
{
    int best = -1;
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u))
        if (countedfriend(u, nation) && (best < 0 || unit[u].batx < unit[best].batx)) best = u;
    return best;
}

// The mirror of rearmostfriend: the largest column, which for the right player is the unit nearest
// home.
int frontmostfriend(int nation)
{
    int best = -1;
    for (int u = battlewalknext(-1); u >= 0; u = battlewalknext(u))
        if (countedfriend(u, nation) && (best < 0 || unit[u].batx > unit[best].batx)) best = u;
    return best;
}

// Looks at the unit's own square and the eight around it. An enemy in the middle of an action,
// with actstate not 0, does not count as adjacent.
int enemyadjacent(int unr)
{
    if (!onthefield(unr)) return 0;
    const unitrec &r = unit[unr];
    for (int dx = -1; dx <= 1; dx++)
        for (int dy = -1; dy <= 1; dy++)
            for (int s = 0; s < BFSQUNITS; s++) {
                const int v = sqslot(r.batx + dx, r.baty + dy, s);
                // The slots of a square are read up to the first -1, which is taken as the end of
                // its units.
                if (v == -1) break;
                if (v < 0 || v >= MAXUNITS) continue;
                // One unit of the same owner settles the square as friendly, and its remaining
                // slots are not read.
                if (unit[v].owner == r.owner) break;
                if (unit[v].hp > 0 && actstate(v) == 0) return 1;
            }
    return 0;
}

// Positive when a stands further forward than b, seen from a's side. With a in column 20 and b in
// 15 the left player gets 5 and the other side -5. Zero also stands for an invalid or unplaced
// unit, so it does not prove equal columns.
int xadvance(int a, int b)
{
    if (!okunr(a) || !okunr(b) || unit[a].batx < 0 || unit[b].batx < 0) return 0;
    return unit[a].owner == leftplayer ? unit[a].batx - unit[b].batx : unit[b].batx - unit[a].batx;
}

// Raises delays and does not shorten them: a member that already waits longer than the given ticks
// keeps its own delay.
void delaysquad(int squad, int ticks)
{
    for (int u = squadwalknext(squad, -1); u >= 0; u = squadwalknext(squad, u))
        if (unit[u].hp > 0 && unit[u].squad == squad && batdelay(unit[u]) < ticks) setdelay(unit[u], ticks);
}

// Spreads the first actions over up to 1000 ticks. Commanders draw one by one, while a squad
// shares one draw so that its members start together.
void staggerstart()
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != batland) continue;
        if (r.cnr >= 0) {
            const int d = rndn(1000);
            // The draw applies if it is longer than the delay the commander already has, so an
            // earlier, longer wait survives.
            if (batdelay(r) < d) setdelay(r, d);
        } else if (r.squad >= 0 && batdelay(r) == 0) {
            // The first member found with no delay draws for the whole squad, and the others then
            // fail the zero test. A draw of 0 changes nothing, so the next member draws again.
            delaysquad(r.squad, rndn(1000));
        }
    }
}

// Runs one entry of the commander's script in squadval. batcval[0] is the index of the next entry
// and batcval[1] counts turns spent on a repeated attack entry, so the script's progress lives in
// the com record between calls.
int ord_singles(int unr)
{
    if (!okunr(unr) || actstate(unr) != 0 || batdelay(unit[unr]) > 0) return 0;
    unitrec &r = unit[unr];
    const int cnr = r.cnr;
    if (cnr < 0 || cnr >= MAXCOMS || r.owner < 0) return 0;
    int16_t &idx = com[cnr].batcval[0];
    int16_t &repeat = com[cnr].batcval[1];
    if (idx < 0) idx = 0;
    if (idx > SINGLESPELLS - 1) {
        batlog(unr, -1, 4, "ord: bad order_singles for %s", unitname(unr));
        giveselford(cnr, bebrave(cnr));
        return 1;
    }
    // Half of the turns begin with melee. If a blow costs time the call ends before the index
    // moves, so the script entry waits for the next turn instead of being lost.
    if (rndn(100) < 50) {
        batmelee(unr);
        batmelee(unr);
        if (batdelay(r) > 0) return 1;
    }
    const int e = com[cnr].squadval[idx];
    // The index moves on before the entry is carried out; branches that want the same entry again
    // step it back.
    idx++;
    if (e == 0) {
        const int got = preparespell(unr, 0);
        // Under attribute 334 preparespell refuses for now, so the entry is kept. Other refusals
        // of a free choice let the script go on.
        if (got <= 0 && uattr(unr, uk2(334)) > 0) idx--;
        // If neither melee nor a casting set a delay, the commander pauses for 2000 to 2999 ticks,
        // so one burst of calls cannot run through the script.
        if (batdelay(r) == 0) setdelay(r, 2000 + rndn(1000));
    } else if (e == -1) {
        idx = 100;
    } else if (e == -2) {
        // The old type is remembered so that the 7500 ticks are charged when the shape really
        // changed. Item fit and ammunition are handled after the change, for the form the unit
        // then has.
        const int m0 = r.mnr;
        shapechange(unr);
        itemviolation(unr, 0);
        fullammo(unr);
        if (unit[unr].mnr != m0) setdelay(r, 7500);
    } else if (e == -3) {
        idle(unr);
    } else if (e == -4) {
        randomfire(unr);
        idle(unr);
    } else if (e == -5) {
        order_attack(unr, closestenemy(unr), -1);
    } else if (e == -6) {
        flyattack(unr, closestenemy(unr), -1);
    } else if (e > 0 && e < 8000) {
        // A named spell that could not be started is tried again next turn. A result of 1 includes
        // the case where no spell was found, and then the script moves on.
        if (preparespell(unr, e) <= 0) idx--;
        if (batdelay(r) == 0) setdelay(r, 2000 + rndn(1000));
    } else {
        // A script entry beyond the spell table is skipped, not fatal.
        batlog(unr, -1, 4, "bad single spell %d", e);
    }
    // An attack entry is held for several turns. With getmaxap of 12, turns 1 to 11 step the index
    // back and the twelfth lets it pass and clears the counter. A turn that costs 3750 ticks or
    // more ends the repetition early.
    if (e == -5 || e == -6) {
        repeat++;
        if (repeat < getmaxap(unr) && batdelay(r) < 3750) idx--;
        else repeat = 0;
    }
    return 1;
}

// Chooses a spell and starts its preparation; sp asks for a given spell and 0 leaves the choice
// open. The answer is -1 when the unit cannot cast, 0 when not now or when melee took the turn,
// and 1 otherwise. A 1 without a delay means no spell was found.
int preparespell(int unr, int sp)
{
    if (!okunr(unr)) return -1;
    unitrec &r = unit[unr];
    const int cnr = r.cnr;
    if (cnr >= 0 && cnr < MAXCOMS && ((!haspaths(cnr) && gispl(cnr, 0) <= 0) || (r.flags & (uint64_t{1} << 8))))
        return -1;
    if (batdelay(r) > 0 || actstate(unr) != 0 || cnr < 0 || cnr >= MAXCOMS || uattr(unr, uk2(334)) > 0) return 0;
    const int nation = comnation(cnr);
    // The flag is set while armyrouted is -1 or names the caster's own nation. For a nation marked
    // in overkill it also needs round 8 or later. The choice of spell gets it, and prepparam keeps
    // it with the preparation.
    bool flag = armyrouted == -1 || armyrouted == nation;
    if (nation >= 0 && nation < 500 && overkill[nation] != 0) flag = flag && batround > 7;
    // Melee comes first in 75 percent of the tries, or in 50 percent with attribute 581. A blow
    // that costs time puts off the spell.
    const int chance = uattr(unr, uk2(581)) > 0 ? 50 : 75;
    if (rndn(100) < chance) {
        batmelee(unr);
        batmelee(unr);
        if (batdelay(r) > 0) return 0;
    }
    const int s = calcbestspell(cnr, sp, batround, flag ? 1 : 0);
    if (s <= 0) return 1;
    const spellrec &sr = spell[s];
    // For path 8 each full 100 of fatigue asks for one slave, and one more if the caster's level
    // is below the spell's. Fatigue 250 gives 2, or 3 for the weaker caster.
    if (sr.path[0] == 8 && sr.fatigue > 99) {
        int n = sr.fatigue / 100;
        if (com[cnr].path[8] < sr.pathlevel[0]) n++;
        tagslaves(cnr, n);
    }
    batlog(unr, -1, 2, "%s prepares to cast %s", unitname(unr), spellname(s));
    // A positive actionstate is the number of the spell being prepared, while the flight steps use
    // negative values. Once it is set, handlers that ask for actstate 0 leave the caster alone.
    r.actionstate = static_cast<int16_t>(s);
    r.prepparam = flag ? 1 : 0;
    r.anim = 64;
    r.animtime = static_cast<int16_t>(10 + rndn(5));
    // Half the casting time, shifted at random by -500 to 499, with a floor of 100. A casting time
    // of 3000 gives 1000 to 1999 ticks; one of 400 could fall below zero without the floor.
    setdelay(r, std::max(100, rndn(1000) + spellcasttime(unr, s, nullptr) / 2 - 500));
    // The spell's name hangs over the caster, in the colour of a spell
    // cast, until the casting ends; a caster held far longer lets it fade.
    floattext_follow(unr, 0, 0, 0.3f, 0.2f, 0.9f, 2.0f, 0.05f, 0, spellname(s));
    return 1;
}

// Advances while the closest enemy is further away than dist. The answer 0 means that the unit is
// busy, unplaced or already close enough; 1 means that the order used the turn, even if no step
// was made.
int advclose(int unr, int dist)
{
    if (!okunr(unr) || batdelay(unit[unr]) > 0 || actstatemounted(unr) != 0) return 0;
    unitrec &r = unit[unr];
    if (debuglevel >= 1) dbg("advclose %s dist %d\n", unitdesc(unr), dist);
    if (r.batx < 0) return 0;
    const int t = closestenemy(unr);
    // No enemy counts as distance 0, so with a dist of 0 or more the unit stays where it is.
    const int d = t >= 0 ? distance(r.batx, r.baty, unit[t].batx, unit[t].baty) : 0;
    if (d <= dist) return 0;
    // In the first three rounds the unit goes straight along its row instead of turning towards an
    // enemy. On a field 80 wide the left player advances until column 60 and the right until
    // column 20, then holds.
    if (batround <= 3) {
        if (r.owner == leftplayer && r.batx < battlefield.width * 3 / 4) return stepto(unr, battlefield.width - 1, r.baty), 1;
        if (r.owner == rightplayer && r.batx > battlefield.width / 4) return stepto(unr, 0, r.baty), 1;
        return 1;
    }
    if (t < 0) return 1;
    stepto(unr, unit[t].batx, unit[t].baty);
    return 1;
}

int ord_guard(int unr, int target, int squad)
{
    if (!okunr(unr) || actstate(unr) != 0 || batdelay(unit[unr]) > 0) return 0;
    unitrec &r = unit[unr];
    // When the guarded unit is gone, the first free unit of its squad takes its place.
    if (!onthefield(target)) target = squadfirst(squad);
    // A guarded unit in column 0 ends the order just as a missing one does.
    if (target < 0 || unit[target].batx == 0) {
        r.order = 0;
        return 0;
    }
    batmelee(unr);
    // Moves if melee cost no time. A step that fails still costs a step's time.
    if (batdelay(r) <= 0 && stepto(unr, unit[target].batx, unit[target].baty) <= 0) waitstep(unr);
    return 1;
}

// Tries melee first, then a shot, and otherwise a step towards the target. Its order is cleared
// when no target is left.
int order_fire2(int unr, int target, int squad)
{
    if (!okunr(unr)) return 0;
    unitrec &r = unit[unr];
    if (batdelay(r) > 0 || firedelay(r) > 0) return 0;
    if (r.lnr != batland) {
        if (debuglevel >= 1) dbg("*** order_fire, %s has lnr %d\n", unitdesc(unr), r.lnr);
        return 0;
    }
    if (actstate(unr) != 0) return 0;
    if (squad < 0) {
        if (!onthefield(target)) {
            r.order = 0;
            return 0;
        }
    } else {
        // With a squad given, the target argument is ignored and a member is drawn anew on each
        // call, which spreads the fire over the squad.
        target = squadrandom(squad);
        if (target < 0 || unit[target].lnr != batland) {
            r.order = 0;
            return 0;
        }
    }
    int ax = -1, ay = -1;
    getbatpos(target, &ax, &ay);
    // The melee result is kept because it is also the answer when the later shot comes to nothing.
    const int melee = batmelee(unr);
    if (melee > 0 && batdelay(r) > 0) return melee;
    if (uattr(unr, uk2(1090)) > 0) return 0;
    int sx = -1, sy = -1;
    getbatpos(unr, &sx, &sy);
    int range = 0;
    const int w = getmissileweapon(unr, &range, nullptr);
    if (w <= 0) {
        if (debuglevel >= 1) dbg("movecloser %s\n", unitdesc(unr));
        return stepto(unr, ax, ay);
    }
    const int d = distance(sx, sy, ax, ay);
    const bool safe = safetarget(target) != 0;
    // Reach measures accuracy, not range, and matters for targets that safetarget does not clear.
    // With a reach of 24 and a distance of 15, a soldier is held to half, 12, and moves closer,
    // while a commander may use all 24. The weapon's range is tested separately afterwards.
    const int reach = weapon[w].att + getprec(unr);
    if (r.cnr < 0) {
        if (!safe && reach / 2 < d) {
            if (debuglevel >= 1) dbg("avoid ff %s\n", unitdesc(unr));
            return stepto(unr, ax, ay);
        }
    } else if (!safe && reach < d) {
        return stepto(unr, ax, ay);
    }
    if (range >= d) {
        const int got = shoot(unr, target);
        if (debuglevel >= 1) dbg("shoot %s at %s = %d\n", unitdesc(unr), unitdesc(target), got);
        return got > 0 ? 1 : melee;
    }
    if (debuglevel >= 1) dbg("movecloser %s\n", unitdesc(unr));
    return stepto(unr, ax, ay);
}

// Backs away from a target that has come too near. The answer 0 leaves the unit free for something
// else, for instance when the target is far enough off.
int ord_keepdist(int unr, int target, int squad)
{
    if (!okunr(unr) || actstate(unr) != 0 || batdelay(unit[unr]) > 0 || unit[unr].master >= 0) return 0;
    unitrec &r = unit[unr];
    batmelee(unr);
    if (batdelay(r) > 0) return 1;
    if (!onthefield(target)) {
        target = squadrandom(squad);
        if (target < 0 || unit[target].lnr != batland) return 0;
    }
    int range = 0;
    getmissileweapon(unr, &range, nullptr);
    // The distance kept is half the weapon's range, or a third for a rider with attribute 1056 on
    // a mount, and at most 20. Range 30 gives 15 or 10; range 50 gives 20.
    int k = range / 2;
    if (uattr(unr, uk2(1056)) > 0 && ridermount(unr) >= 0) k = range / 3;
    k = std::min(k, 20);
    int tx = -1, ty = -1;
    getbatpos(target, &tx, &ty);
    // The target is too near when it is within k in both columns and rows, so one axis at k or
    // more is enough to stay.
    if (std::abs(tx - r.batx) >= k || std::abs(ty - r.baty) >= k) return 0;
    // Retreats along the row away from the target, aiming one column short of the edge. A target
    // in the same column causes no step.
    if (tx > r.batx) stepto(unr, 1, r.baty);
    else if (tx < r.batx) stepto(unr, battlefield.width - 2, r.baty);
    // A unit that could not move waits a short 100 ticks if it stands at least six columns from
    // both edges. Nearer an edge it keeps no delay.
    if (batdelay(r) <= 0 && r.batx >= 6 && r.batx <= battlefield.width - 7) setdelay(r, 100);
    return 1;
}

// Waits 2000 to 2999 ticks at a time while the other counted friends have at least half the unit's
// own strength. Without that support it attacks the closest enemy, by air or on foot, and pauses
// if neither cost time.
int ord_stall(int unr)
{
    if (!okunr(unr) || actstate(unr) != 0 || batdelay(unit[unr]) > 0) return 0;
    unitrec &r = unit[unr];
    if (friendsstrength(unr, unitstr(unr) / 2)) {
        setdelay(r, 2000 + rndn(1000));
        return 1;
    }
    const int t = closestenemy(unr);
    flyattack(unr, t, -1);
    const int got = order_attack(unr, t, -1);
    if (debuglevel >= 1) dbg("ord_stall: target %s\n", t >= 0 ? unitdesc(t) : "none");
    if (batdelay(r) > 0) return got;
    setdelay(r, 2000 + rndn(1000));
    return 1;
}

// Keeps the unit with the hindmost friend while its side still has strength, fighting and shooting
// from there. Without such an anchor it attacks.
int ord_rear(int unr)
{
    if (!okunr(unr) || actstate(unr) != 0 || batdelay(unit[unr]) > 0 || unit[unr].master >= 0) return 0;
    unitrec &r = unit[unr];
    const bool left = r.owner == leftplayer, right = r.owner == rightplayer;
    int anchor = -1, ax = 0, ay = 0;
    const bool strong = friendsstrength(unr, unitstr(unr) / 2) != 0;
    if (strong && (left || right)) {
        anchor = left ? rearmostfriend(r.owner) : frontmostfriend(r.owner);
        if (anchor >= 0) {
            ax = unit[anchor].batx;
            ay = unit[anchor].baty;
            bool beyond = false;
            // Looks for anyone of the side, commanders and the unit itself included, nearer the
            // enemy than the anchor. If there is nobody, the goal moves one column behind the
            // anchor. For the left player an anchor in column 12 stays the goal if a unit stands
            // in 15, and otherwise the goal is 11.
            for (int u = battlewalknext(-1); u >= 0 && !beyond; u = battlewalknext(u)) {
                const unitrec &f = unit[u];
                if (f.hp <= 0 || f.owner != r.owner || f.lnr != batland || f.batx < 0 || f.order == 5) continue;
                if (left ? f.batx > ax : f.batx < ax) beyond = true;
            }
            if (!beyond) ax += left ? -1 : 1;
            ax = std::clamp(ax, 0, battlefield.width - 1);
        }
    }
    if (debuglevel >= 1) dbg("ord_rear: %s sp%d, v%d\n", unitdesc(unr), strong ? 1 : 0, anchor >= 0 ? ax : -1);
    // On land with terrain bit 29 the attack picks its target by targ_closestplain, and a unit
    // whose goal is column 0 attacks instead of answering 0.
    const bool mask29 = batland >= 0 && batland < MAXLAND && hasbit(landmap[batland].terrain, 29);
    auto attack = [&]() {
        const int t = gettarget(r.owner, mask29 ? targ_closestplain : targ_closest, unr, 0, 0);
        if (debuglevel >= 1) dbg("ord_rear: target %s\n", t >= 0 ? unitdesc(t) : "none");
        flyattack(unr, t, -1);
        return order_attack(unr, t, -1);
    };
    if (anchor >= 0) {
        if (batmelee(unr) > 0 && batdelay(r) > 0) return 1;
        if (hasmissile(unr)) {
            const int t = gettarget(r.owner, targ_closest, unr, 2, 0);
            const int got = order_fire(unr, t, -1);
            if (got > 0 && batdelay(r) > 0) return got;
        }
        if (ax > 0) {
            if (stepto(unr, ax, ay) > 0) return 1;
            waitstep(unr);
            return 1;
        }
        return mask29 ? attack() : 0;
    }
    return attack();
}

namespace {

// One step of flight, shared by retreat and rout. A unit already at an exit leaves the battle, one
// able to fly takes off, and the rest move towards their exit.
int fleestep(int unr, bool routing)
{
    unitrec &r = unit[unr];
    if (encountermap()) {
        if (getsqflags(r.batx, r.baty) & 0x2000) {
            dbg("ord: retreating unit %d removed from bg (escape)\n", unr);
            retreatunit(unr, 0, -9);
            return 1;
        }
    } else if (r.batx == 0 || r.batx == battlefield.width - 1) {
        dbg("ord: retreating unit %d removed from bg\n", unr);
        retreatunit(unr, 0, -9);
        return 1;
    }
    if (canflymounted(unr, 1)) {
        if (debuglevel >= 1) dbg("ord: %s lifting off for retreat\n", unitdesc(unr));
        // State -6 marks the take-off for leaving, distinct from the states used for flying
        // attacks.
        r.actionstate = -6;
        setdelay(r, 7500);
        return 1;
    }
    int tx = homecolumn(unr), ty = r.baty;
    int ex = -1, ey = -1;
    // An answer of 999999 means that no escape square was found; the unit then heads for its home
    // column.
    if (encountermap() && nearestsqflag(r.batx, r.baty, 0x2000, &ex, &ey) < 999999) {
        tx = ex;
        ty = ey;
    } else if (routing && rndn(100) < 10) {
        const int dir = r.owner == rightplayer ? 1 : -1;
        tx = std::max(1, r.batx + dir);
        ty = std::clamp(r.baty + rndn(3) - 1, 0, battlefield.height - 1);
    }
    oneautomove(unr, tx, ty, tramplesize(unr) > 0 ? 1 : 0);
    return 1;
}

}  // namespace

int ord_retreat(int unr)
{
    // A carried unit, with master 0 or more, does not flee by itself, because the group's lead
    // makes the move.
    if (!okunr(unr) || actstate(unr) != 0 || batdelay(unit[unr]) > 0 || unit[unr].master >= 0) return 0;
    return fleestep(unr, false);
}

int ord_rout(int unr)
{
    if (!okunr(unr) || batdelay(unit[unr]) > 0 || unit[unr].master >= 0) return 0;
    unitrec &r = unit[unr];
    // Units of fixed morale do not run. On each call they have a 33 percent chance to dissolve
    // with their group, and survivors go on fighting. This comes before the actstate test, so a
    // unit in mid-action can dissolve too.
    if (isfixedmorale(unr)) {
        if (rndn(100) < 33) {
            batlog(unr, -1, 3, "%s dissolved due to mindless unit breaking", unitname(unr));
            hitgroup(-1, unr, 999, 2, 0, 0, 0, -1, 0);
            slaygroup(unr);
        }
        if (actstate(unr) != 0 || unit[unr].hp <= 0) return 1;
        batmelee(unr);
        if (batdelay(r) <= 0) adddelay(r, actiondelay(unr));
        return 1;
    }
    if (actstate(unr) != 0) return 0;
    fleestep(unr, true);
    // fleestep may have taken the unit off the field, so life and square are tested again before a
    // step's time is charged.
    if (unit[unr].hp > 0 && batdelay(r) <= 0 && r.batx >= 0) waitstep(unr);
    return 1;
}

int order_dismount(int unr)
{
    if (!okunr(unr) || unit[unr].master == -1 || batdelay(unit[unr]) > 0) return 0;
    if (debuglevel >= 1) dbg("order_dismount %s\n", unitdesc(unr));
    // A master of -1 means no group, -2 marks the lead, and 0 or more is the lead's unit number.
    const int lead = unit[unr].master == -2 ? unr : unit[unr].master;
    // The delay is charged before separated() is called, while the master links still tell who
    // belongs to the group.
    for (int k = battlewalknext(-1); k >= 0; k = battlewalknext(k))
        if (unit[k].hp > 0 && (k == lead || unit[k].master == lead)) adddelay(unit[k], 1000);
    separated(unr, 0);
    batlog(unr, -1, 3, "%s dismounts", unitname(unr));
    return 1;
}

int order_stupid(int unr, int kind)
{
    if (!okunr(unr) || unit[unr].lnr != batland || actstate(unr) != 0) return 0;
    unitrec &r = unit[unr];
    if (debuglevel >= 1) dbg("order_stupid: %s (%d) stupidity %d\n", unitdesc(unr), unr, kind);
    if (kind == 1 && batdelay(r) <= 0 && rndn(100) < 10) {
        setdelay(r, 3750);
        return 1;
    }
    // Kinds 3 and 5 act at random every time, kind 1 one time in ten. The square comes from
    // offsets of -1 to 1 around the group's lead, so it can be the lead's own, and the blow is
    // aimed there without choosing an enemy.
    if (kind == 3 || kind == 5 || (kind == 1 && rndn(100) < 10)) {
        int who = r.master >= 0 ? r.master : unr;
        int px = -1, py = -1;
        getbatpos(who, &px, &py);
        const int dx = rndn(3) - 1, dy = rndn(3) - 1;
        realbatmelee(who, px + dx, py + dy);
        if (batdelay(r) <= 0) oneautomove(unr, px + dx, py + dy, 0);
        if (batdelay(r) <= 0) batmelee(unr);
        return 1;
    }
    // ordpar serves as the remembered target. It is replaced once that unit is dead, unplaced,
    // friendly or owned by OBJECTNATION.
    int t = r.ordpar >= 0 && r.ordpar < MAXUNITS ? r.ordpar : -1;
    if (t < 0 || unit[t].hp <= 0 || unit[t].lnr != batland || unit[t].batx < 0 || unit[t].owner == r.owner ||
        unit[t].owner == OBJECTNATION) {
        t = gettarget(r.owner, kind == 2 ? targ_attr261 : targ_any, unr, 0, 0);
        r.ordpar = t;
    }
    if (kind == 2 && t >= 0 && batdelay(r) <= 0) {
        if (hasmissile(unr)) {
            batmelee(unr);
            if (batdelay(r) <= 0) shoot(unr, t);
        }
        if (batdelay(r) <= 0 && rndn(100) < 75) batmelee(unr);
        if (batdelay(r) <= 0) {
            if (canflymounted(unr, 1)) {
                r.ordtarget = t;
                r.ordpar = unit[t].squad;
                // The state set at take-off decides the landing: ord_fly turns -4 into -5 and the
                // other state into -3. Monsters with bit 38 need 2000 ticks to rise instead of
                // 7500.
                if (getmonflags2(unr) & (uint64_t{1} << 38)) {
                    r.actionstate = -4;
                    setdelay(r, 2000);
                } else {
                    r.actionstate = -2;
                    setdelay(r, 7500);
                }
            } else {
                oneautomove(unr, unit[t].batx, unit[t].baty, 0);
            }
            if (batdelay(r) <= 0) batmelee(unr);
        }
    }
    if (batdelay(r) <= 0) {
        batmelee(unr);
        if (batdelay(r) <= 0 && canflymounted(unr, 1) && t >= 0) flyattack(unr, t, -1);
        if (batdelay(r) <= 0 && t >= 0) oneautomove(unr, unit[t].batx, unit[t].baty, 0);
        // Half a step's time as a last resort, so a unit that found nothing to do does not come
        // back without any delay.
        if (batdelay(r) <= 0) adddelay(r, stepdelay(unr) / 2);
    }
    return 1;
}

// Lets the lead rider shoot on a clock of its own, firedelay, even while the group's normal delay
// is running. Nine calls in ten end without a try.
int ord_rider(int unr)
{
    if (!okunr(unr) || actstate(unr) != 0) return 0;
    unitrec &r = unit[unr];
    if (debuglevel >= 1) dbg("ord: rider %s (delay %d, prep %d, bonusdel %d)\n", unitdesc(unr), batdelay(r), r.actionstate, firedelay(r));
    if (firedelay(r) > 0) return 1;
    if (rndn(100) < 90) return 0;
    if (uattr(unr, uk2(1056)) <= 0 || ridermount(unr) < 0 || enemynear(unr)) return 0;
    if (!hasmissile(unr)) {
        adddelay(r, 1000 + rndn(100));
        return 1;
    }
    const int t = gettarget(r.owner, targ_any, unr, 3, 0);
    if (t < 0) return 0;
    // The shot is charged to batdelay, so that value is saved and set to 0, the cost is moved to
    // firedelay, and the old value is put back. With 1200 saved and a shot costing 3000, the rider
    // ends with batdelay 1200 and firedelay 3000.
    const int16_t keep = batdelay(r);
    setbatdelay(r, 0);
    shootforreal(unr, t, 100);
    setfiredelay(r, batdelay(r));
    setbatdelay(r, keep);
    return 1;
}

// Unlike the lead in ord_rider, a carried rider shoots on its normal delay. One without a missile
// weapon is put off for 1000 to 1099 ticks.
int ord_corider(int unr)
{
    if (!okunr(unr) || unit[unr].hp <= 0 || actstate(unr) != 0) return 0;
    unitrec &r = unit[unr];
    if (batdelay(r) > 0 || firedelay(r) > 0) return 0;
    if (!hasmissile(unr)) {
        adddelay(r, 1000 + rndn(100));
        return 1;
    }
    const int t = gettarget(r.owner, targ_any, unr, 3, 0);
    if (t < 0) return 0;
    return shootforreal(unr, t, 100) > 0 ? 1 : 0;
}

int ord_ridersfire(int unr)
{
    if (!okunr(unr) || unit[unr].master != -2) return 0;
    int best = ord_rider(unr);
    linkmounts_if(unr);
    for (int i = 0; i < MOUNTSLOTS; i++) {
        const int m = unit[unr].mount[i];
        // The first invalid entry ends the mount list.
        if (m < 0 || m >= MAXUNITS) break;
        best = std::max(best, ord_corider(m));
    }
    return best;
}

// Answers 1 when the unit was free to act, even if it found no target, so the result is no proof
// of a shot.
int ord_nearbyfire(int unr)
{
    if (!okunr(unr) || unit[unr].hp <= 0 || actstate(unr) != 0) return 0;
    unitrec &r = unit[unr];
    if (batdelay(r) > 0 || firedelay(r) > 0) return 0;
    batmelee(unr);
    if (batdelay(r) <= 0 && hasmissile(unr)) {
        const int t = gettarget(r.owner, targ_any, unr, 5, 0);
        if (t >= 0) {
            dbg("ord: nearby fire target for unr%d = x%d y%d\n", unr, unit[t].batx, unit[t].baty);
            shoot(unr, t);
        }
    }
    return 1;
}

// Adds up the members that were free to act, not the shots fired.
int groupnearbyfire(int unr)
{
    if (!okunr(unr)) return 0;
    int n = ord_nearbyfire(unr);
    if (unit[unr].master == -2)
        for (int i = 0; i < MOUNTSLOTS; i++) {
            const int m = unit[unr].mount[i];
            if (m < 0 || m >= MAXUNITS) break;
            n += ord_nearbyfire(m);
        }
    return n;
}

namespace {

// Settles the target on arrival: the named unit, else the first of its squad, else a fresh choice
// by gettarget. The answer is -1 when none of them finds anyone.
int flytarget(int unr, int target, int squad)
{
    if (onthefield(target)) return target;
    int t = squadfirst(squad);
    if (t < 0) {
        const bool kind2 = (getmonflags2(unr) & (uint64_t{1} << 21)) != 0;
        t = gettarget(unit[unr].owner, kind2 ? targ_attr261 : targ_any, unr, 0, 0);
    }
    return t;
}

}  // namespace

// Runs when the take-off delay is over: it picks a landing square, moves the flyer there and sets
// the landing state with 300 to 499 ticks.
int ord_fly(int unr, int target, int squad)
{
    if (!okunr(unr)) return 0;
    unitrec &r = unit[unr];
    if (r.hp <= 0) {
        r.actionstate = 0;
        return 0;
    }
    if (batdelay(r) > 0) return 0;
    const int landing = r.actionstate == -4 ? -5 : -3;
    const int t = flytarget(unr, target, squad);
    // With nobody to attack, the flyer comes down where it is and loses its order.
    if (t < 0 || !onthefield(t)) {
        if (debuglevel >= 1) dbg("flying aborted for %s\n", unitdesc(unr));
        r.order = 0;
        r.actionstate = static_cast<int16_t>(landing);
        setdelay(r, 300 + rndn(200));
        return 1;
    }
    const int tx = unit[t].batx;
    int ty = unit[t].baty;
    // Raised ground (castle walls, a scene's heights) that is full sends the
    // flyer to the nearest row of the column with room.
    if ((getsqflags(tx, ty) & SQF_ELEVATION) && sqexcess(unr, tx, ty, 0) > 0) {
        int rows[10], n = 0;
        // Tries the neighbouring row towards the middle first, then up to nine rows outwards. With
        // 30 rows and a target in row 10 that is 11, then 9 down to 1. If none has room, the
        // target's row stays.
        if (ty < battlefield.height / 2) {
            rows[n++] = ty + 1;
            for (int k = 1; k <= 9; k++) rows[n++] = ty - k;
        } else {
            rows[n++] = ty - 1;
            for (int k = 1; k <= 9; k++) rows[n++] = ty + k;
        }
        for (int i = 0; i < n; i++) {
            if (rows[i] < 0 || rows[i] >= battlefield.height) continue;
            if (sqexcess(unr, tx, rows[i], 0) <= 0) {
                ty = rows[i];
                break;
            }
        }
    }
    flyto(unr, tx, ty);
    r.actionstate = static_cast<int16_t>(landing);
    setdelay(r, 300 + rndn(200));
    return 1;
}

// Ends the flight begun in ord_guardcorpse, whose states -8 and -7 become the landing states -5
// and -3. If the guarded unit is gone, the flyer goes for an enemy instead.
int ord_landguard(int unr, int target)
{
    if (!okunr(unr)) return 0;
    unitrec &r = unit[unr];
    if (r.hp <= 0 || batdelay(r) > 0) return 0;
    const int landing = r.actionstate == -8 ? -5 : -3;
    int t = onthefield(target) ? target : flytarget(unr, -1, -1);
    if (t < 0 || !onthefield(t)) {
        if (debuglevel >= 1) dbg("landguard aborted for %s\n", unitdesc(unr));
        r.order = 0;
        r.actionstate = static_cast<int16_t>(landing);
        setdelay(r, 100 + rndn(100));
        return 1;
    }
    flyto(unr, unit[t].batx, unit[t].baty);
    r.actionstate = static_cast<int16_t>(landing);
    setdelay(r, 300 + rndn(200));
    return 1;
}

int ord_guardcorpse(int unr, int guarded)
{
    if (!okunr(unr) || actstate(unr) != 0 || batdelay(unit[unr]) > 0) return 0;
    unitrec &r = unit[unr];
    int gx = -1, gy = -1;
    if (!onthefield(guarded)) {
        batlog(unr, -1, 4, "%s guarding a corpse %s (%d)", unitname(unr), guarded >= 0 && guarded < MAXUNITS ? unitname(guarded) : "", guarded);
        r.order = 0;
        guarded = -1;
    } else {
        gx = unit[guarded].batx;
        gy = unit[guarded].baty;
    }
    batmelee(unr);
    if (batdelay(r) > 0) return 1;
    // When the guarded unit has taken to the air and is neither retreating nor routing, a guard
    // that can fly follows it. ord_landguard finishes the move.
    if (guarded >= 0 && airborne(guarded) > 0 && unit[guarded].order != 3 && unit[guarded].order != 5 &&
        canflymounted(unr, 1)) {
        r.actionstate = (getmonflags2(unr) & (uint64_t{1} << 38)) ? -8 : -7;
        setdelay(r, 7510 + rndn(50));
        return 1;
    }
    if (guarded >= 0 && std::abs(gx - r.batx) <= 1 && std::abs(gy - r.baty) <= 1) ord_nearbyfire(unr);
    // Without a guarded unit the guard holds its square: the order is
    // renewed on its next turn anyway.
    if (guarded >= 0 && batdelay(r) <= 0) stepto(unr, gx, gy);
    if (batdelay(r) <= 0) setdelay(r, 2250 + rndn(500));
    return 1;
}

// Gives a new order when exactly one unit is counted for this side and one for all others. Strong
// units change sooner: strength 20 gives s = 2, so order 21 comes from round 22 and order 2 from
// round 30. Nothing happens before round 20.
int lateadvance(int unr)
{
    if (!okunr(unr) || unit[unr].hp <= 0) return 0;
    unitrec &r = unit[unr];
    if (batround < 20 || r.owner < 0 || r.owner >= 500) return 0;
    const int own = fieldcount[r.owner];
    const int others = fieldcounttotal - own;
    if (own != 1 || others != 1) return 0;
    const int s = unitstr(unr) / 10;
    if (batround >= 32 - s) {
        r.order = 2;
        return 1;
    }
    if (batround >= 24 - s) {
        r.order = 21;
        return 1;
    }
    return 0;
}

int ensureorder(int unr)
{
    if (!okunr(unr)) return 0;
    unitrec &r = unit[unr];
    if (r.hp <= 0 || r.fatigue >= 100) return 0;
    // The old order decides the last step. A unit whose order is cleared in the switch therefore
    // gets its new one on the next call, not on this one.
    const int o0 = r.order;
    switch (o0) {
    case 2: case 4: case 11: case 12: case 13: case 15: case 19: case 20:
        // Both fields at -1 mean an order with neither a target unit nor a squad. The unit found
        // and its squad are then given to the group, or the order is cleared if nobody is found.
        if (r.ordtarget == -1 && r.ordpar == -1) {
            if (debuglevel >= 1) dbg("Ensure target for %s, ord %d\n", unitdesc(unr), o0);
            const int t = gettarget(r.owner, ubp(unr), unr, (o0 == 4 || o0 == 11) ? 1 : 0, 0);
            if (t >= 0) putgrouporder(unr, o0, t, unit[t].squad, 0);
            else putgrouporder(unr, 0, -1, -1, 0);
        }
        break;
    case 17:
        if (r.cnr >= 0 && r.cnr < MAXCOMS && com[r.cnr].batcval[0] > SINGLESPELLS - 1) r.order = 0;
        break;
    default:
        break;
    }
    if (o0 <= 0) {
        if (debuglevel >= 1) dbg("Get an order for %s, ord %d, (oldord %d)\n", unitdesc(unr), r.order, o0);
        if (r.cnr >= 0) giveselford(r.cnr, bebrave(r.cnr));
        else receiveorder(unr);
        dbg("  got order %d\n", r.order);
    }
    return 1;
}

// Tells giveselford's callers whether the commander should fight rather than hold back, judged by
// strength, fatigue and round.
int bebrave(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS) return 0;
    const int u = com[cnr].unr;
    if (!okunr(u) || unit[u].hp <= 0) return 0;
    const int s = unitstr(u), f = unit[u].fatigue, r = batround;
    const int nation = unit[u].owner;
    // Below strength 100 this needs a nearly decided field: at most one unit counted for the
    // others and at most three for its own side.
    if (s < 100 && nation >= 0 && nation < 500) {
        const int own = fieldcount[nation];
        if (fieldcounttotal - own > 1 || own > 3) return 0;
    }
    // The more tired the commander, the less strength is asked. Strength 60 with fatigue 30
    // qualifies from round 2, strength 30 with fatigue 41 from round 3 and strength 20 with
    // fatigue 61 from round 5. From round 5, strength 100 is enough whatever the fatigue.
    if ((r > 1 && f > 25 && s > 49) || (r > 2 && f > 40 && s > 24)) return 1;
    if (r >= 5 && (s >= 100 || (f > 60 && s > 19))) return 1;
    return 0;
}
