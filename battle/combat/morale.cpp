/*
 * Settles the dice contests around a blow or trample: morale, magic resistance, awe, bewilderment,
 * and the harm a defender deals back. The awe and prestrike checks return true to let the attacker
 * go on; a lost contest makes it cower. Counter-damage goes through hitunit_s with the defender as
 * source and the attacker as victim. retaliate reads the defender's hit points, so it belongs
 * after the blow's damage is applied, while awestrike and prestrike decide whether the blow
 * happens at all. State lives in the shared unit and battlefield tables.
 */
#include "battle/combat/morale.h"

#include <algorithm>

#include "battle/batsound.h"
#include "world/battle/combatkeys.h"
#include "battle/engine/batlookup.h"
#include "world/battle/batdelay.h"
#include "world/battle/battlefield.h"
#include "battle/units/batops.h"
#include "world/battle/batlog.h"
#include "battle/magic/hitunit.h"
#include "world/magic/enchquery.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/battlefx/battlespr.h"
#include "runtime/exit.h"
#include "world/armies/comlinks.h"
#include "world/armies/commagic.h"
#include "world/nations/names.h"
#include "world/provinces/scales.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"
#include "world/units/unitpred.h"
#include "world/units/unitstate.h"
#include "world/units/unitstrat.h"
#include "world/units/unitweapons.h"

namespace {

// The shift is done in 64 bits because flags as high as 41, 51 and 55 are used below; b must stay
// within 0 to 63.
constexpr uint64_t bit(int b) { return uint64_t{1} << b; }
constexpr int ench_sunawe_world = 41;
constexpr int ench_sunawe_land = 21;

int64_t ua(int unr, ukey k) { return unitattr(unr, k, 1); }

// The three magic-resistance checks differ only in their margin.
bool mrcheck(int unr, int path, int strength, int margin)
{
    int r = getmr(unr);
    // A negative path skips the commander's bonus. The halving is integer division, so a gm of 3
    // adds 1.
    if (path >= 0) {
        const int c = u2c(unr);
        if (c >= 0) r += gm(c, path) / 2;
    }
    const int u = drnsum(6, 2);
    const int s = drnsum(6, 2);
    // True means the unit resisted. The comparison is strict, so a tie goes to the effect: with
    // strength 0, margin 11 and r 13, rolls of s 9 and u 7 give 20 against 20 and fail.
    return strength + s + margin < u + r;
}

// Sets the animation alone; stopping the blow is left to the caller's return value.
void cower(unitrec &u)
{
    u.anim = 8;
    u.animtime = 50;
}

// Needs different columns. With a in column 4 and b in column 5, a must have facing 0 and b facing
// 1; a unit without a position gives false.
bool facing(int a, int b)
{
    const unitrec &ua_ = unit[a];
    const unitrec &ub = unit[b];
    int ax = -1, ay = -1, bx = -1, by = -1;
    getbatpos(a, &ax, &ay);
    getbatpos(b, &bx, &by);
    if (ax < 0 || bx < 0) return false;
    if (ax < bx) return ua_.facing == 0 && ub.facing == 1;
    if (ax > bx) return ua_.facing == 1 && ub.facing == 0;
    return false;
}

// Testing ax alone is enough, since equality then rules out a negative bx. Rows are not compared.
bool samecolumn(int a, int b)
{
    int ax = -1, ay = -1, bx = -1, by = -1;
    getbatpos(a, &ax, &ay);
    getbatpos(b, &bx, &by);
    return ax >= 0 && ax == bx;
}

}  // namespace

bool moralecheck(int unr, int d)
{
    const int m = getmorale(unr);
    const int r1 = drnsum(6, 2);
    const int r2 = drnsum(6, 2);
    // Strict, so equal totals fail: morale 10 and d 0 with rolls 9 and 8 compare 19 with 19.
    const bool passed = d + 11 + r2 < m + r1;
    if (passed)
        batlog(-1, unr, 4, "Morale check succeeded (morale %d+%d vs %d+%d)", m, r1, d + 11, r2);
    else
        batlog(-1, unr, 4, "Morale check failed (morale %d+%d vs %d+%d)", m, r1, d + 11, r2);
    return passed;
}

bool mrcheck15(int unr, int path, int strength) { return mrcheck(unr, path, strength, 15); }
bool mrcheck11(int unr, int path, int strength) { return mrcheck(unr, path, strength, 11); }
bool mrcheck7(int unr, int path, int strength) { return mrcheck(unr, path, strength, 7); }

int awevalue(int attacker, int defender)
{
    if (attacker < 0 || defender < 0) return 0;
    int64_t s = 0;
    const int lnr = unit[attacker].lnr;
    if (lnr >= 0 && !issea(lnr) && darknesslevel(lnr) < 1) {
        s = ua(defender, bk::sunawe);
        if (findench(ench_sunawe_world, -1, -1) >= 0) s += 2;
        if (findench(ench_sunawe_land, lnr, -1) >= 0) s += 2;
        if (weatherrain(lnr) || weathersnow(lnr) || weatherfog(lnr)) s = std::max<int64_t>(s - 2, 1);
    }
    // The kinds of awe do not add up; the strongest one that applies to this attacker counts.
    int64_t a = std::max(s, ua(defender, bk::awe));
    if (isanimal(attacker)) a = std::max(a, ua(defender, bk::animalawe));
    if (issacred(attacker)) a = std::max(a, ua(defender, bk::haltheretic));
    return static_cast<int>(a);
}

// True lets the trample proceed, also for a bad trampler or an off-field square. One roll is made
// against the strongest awe in the square, not one per unit.
bool awetrample(int trampler, int x, int y)
{
    if (trampler < 0 || !onfield(x, y)) return true;
    int a = 0;
    for (int k = 0; k < BFSQUNITS; k++) {
        const int v = battlefield.unit[x][y][k];
        // -1 ends the square's list, while other negative entries are skipped and the scan goes
        // on.
        if (v == -1) break;
        if (v < 0) continue;
        a = std::max(a, awevalue(trampler, v));
    }
    if (a <= 0) return true;
    dbg2("Trying to trample against Awe %d (mor %d)", a, getmorale(trampler));
    const int M = getmorale(trampler) + drnsum(6, 2);
    const int A = a + drnsum(6, 2) + 10;
    // A tie favours the trampler. Awe 3 against morale 12 with both rolls 7 gives 20 against 19,
    // so the trample is stopped.
    if (M < A) {
        batlog(trampler, -1, 3, "Awe negated trample (awe roll %d vs morale roll %d)", A, M);
        unitrec &u = unit[trampler];
        cower(u);
        // Raises the delay to at least 7500 and leaves a longer one as it is.
        setbatdelay(u, std::max<int>(batdelay(u), 7500));
        return false;
    }
    batlog(trampler, -1, 4, "Awe has no effect on trample (awe roll %d vs morale roll %d)", A, M);
    return true;
}

bool awestrike(int attacker, int defender, int wnr)
{
    if (attacker < 0 || defender < 0 || wnr < 1) return false;
    // Petrification answers before awe is rolled, so it can strike even an attacker whose blow awe
    // then stops. The 25 in 100 draw is made only when the two neither share a column nor face
    // each other.
    if (int64_t g = ua(defender, bk::petrify); g > 0) {
        if (samecolumn(attacker, defender) || facing(attacker, defender) || rndn(100) < 25)
            hitunit_s(defender, attacker, 999, 99, 4224, static_cast<int>(g), 3, 0);
    }
    const int a = awevalue(attacker, defender);
    if (a <= 0) return true;
    dbg2("Trying to strike against Awe %d (mor %d)", a, getmorale(attacker));
    const int M = getmorale(attacker) + drnsum(6, 2);
    const int A = a + drnsum(6, 2) + 10;
    if (M < A) {
        batlog(attacker, defender, 3, "Awe negated attack on %s (awe roll %d vs morale roll %d)", unitname(defender), A,
               M);
        cower(unit[attacker]);
        return false;
    }
    batlog(attacker, defender, 4, "Awe has no effect (awe roll %d vs morale roll %d)", A, M);
    return true;
}

// Bewilderment comes first, and losing to it returns before the defensive powers are tried.
bool prestrike(int attacker, int defender, int wnr)
{
    if (attacker < 0 || defender < 0 || wnr < 1) return false;
    // Attackers with fixed morale skip this contest, although what is rolled is magic resistance.
    if ((getunitflags2(defender) & bit(24)) && !isfixedmorale(attacker)) {
        dbg2("Trying to strike against bewilder");
        const int R = getmr(attacker) + drnsum(6, 2) + (truesighted(attacker) ? 4 : 0);
        const int B = spellpen(defender, 7, 0) + drnsum(6, 2) + 11;
        if (R < B) {
            batlog(attacker, defender, 3, "Bewilder negated attack on %s (%d vs MR roll %d)", unitname(defender), B, R);
            unitrec &u = unit[attacker];
            cower(u);
            u.affl |= bit(51);
            return false;
        }
        batlog(attacker, defender, 4, "Bewilder has no effect (roll %d vs MR roll %d)", B, R);
    }
    // Defensive powers answer anyone who swings at the unit; armour cannot
    // stop them, magic resistance may.
    constexpr uint64_t defflags = bit(7) | bit(12) | bit(55);
    // One row per power. strengthdrop is taken off the attribute's value to give the strength
    // passed on, so a slimer value of 1 strikes with strength 0.
    struct defpower {
        ukey key;
        int64_t value;
        int effect;
        int strengthdrop;
        int mode;
    };
    static constexpr defpower powers[] = {
        {bk::eyeloss, int64_t{1} << 19, 11, 0, 6},  {bk::cursetouch, int64_t{1} << 1, 11, 0, 4},
        {bk::entangle, int64_t{1} << 6, 11, 0, 6},  {bk::slimer, int64_t{1} << 27, 11, 1, 6},
        {bk::horrormark, 261, 600, 0, 4},           {bk::curseluckshield, 255, 504, 0, 4},
        {bk::blinding, int64_t{1} << 12, 11, 1, 0},
    };
    // The loop does not stop at the first hit, so a defender with several powers uses them all.
    for (const defpower &p : powers) {
        const int64_t v = ua(defender, p.key);
        if (v > 0)
            hitunit_s(defender, attacker, p.value, p.effect, defflags, static_cast<int>(v - p.strengthdrop), p.mode, 0);
    }
    // Read after the powers have struck, since they may have changed the attacker's state.
    return actstate(attacker) == 0;
}

// Each counter is tested on its own, so several can strike for one blow. Weapon length L shuts out
// or weakens many of them.
void retaliate(int attacker, int defender, int wnr, int, int, uint64_t defflags2)
{
    if (attacker < 0 || defender < 0 || wnr < 1) return;
    // A defender the blow has killed strikes back with what it carried:
    // its shields, barbs and curse are read as in its dying.
    dyingscope dying(unit[defender].hp <= 0 ? defender : dyingunit);
    const int L = weaponlength(attacker, wnr);
    auto strike = [&](int64_t value, int effect, uint64_t flags, int strength, int mode) {
        hitunit_s(defender, attacker, value, effect, flags, strength, mode, 0);
    };
    const char *an = unitname(attacker);
    // The test uses the flags handed in, while the clearing below is done on the unit itself, so
    // the charge is spent once released.
    if (defflags2 & bit(14)) {
        batlog(attacker, defender, 4, "Charge body strikes %s and %s", an, unitname(defender));
        unitlinefx(defender, attacker, 285);
        int x = -1, y = -1;
        getbatpos(defender, &x, &y);
        batsound(24, bv_soundvol(), soundpan(x), 10);
        strike(20, 2, 2176, 1, 1);
        // The discharge also hurts its bearer, unless the blow has already killed it.
        if (unit[defender].hp > 0) hitunit_s(defender, defender, 5, 2, 2176, 1, 1, 0);
        unit[defender].flags2 &= ~bit(14);
    }
    constexpr uint64_t barbflags = 0x202080;
    int64_t v;
    // Barbs reach weapons up to length 1, contact poison below needs length under 1, and
    // poisontouch ignores length.
    if ((v = ua(defender, bk::poisonarmor)) > 0 && L <= 1) {
        batlog(attacker, defender, 4, "%s is hit by the poisonous barbs", an);
        strike(v, 7, barbflags, 0, 0);
    }
    if ((v = ua(defender, bk::spikebarbs)) > 0 && L <= 1) {
        batlog(attacker, defender, 4, "%s is hit by spike barbs", an);
        strike(v, 109, bit(21), 0, 0);
    }
    if ((v = ua(defender, bk::poisontouch)) > 0) {
        batlog(attacker, defender, 4, "%s is hit by poison", an);
        strike(v, 7, 8320, 0, 0);
    }
    if ((v = ua(defender, bk::poisonskin)) > 0 && L < 1) {
        batlog(attacker, defender, 4, "%s is hit by contact poison", an);
        strike(v, 46, barbflags, 0, 0);
    }
    // Hit points are read again here, so a defender felled by its own discharge above also counts
    // as dead.
    if (unit[defender].hp <= 0) {
        if ((v = ua(defender, bk::deathcurse)) > 0) {
            batlog(attacker, defender, 3, "Death curse strikes %s", an);
            strike(int64_t{1} << 1, 11, 4096, static_cast<int>(v), 4);
        }
    }
    if ((v = ua(defender, bk::astralshield)) > 0) {
        // Each point of length takes off 2: value 1 gives 4 at length 4 and nothing at length 6.
        // The clamp keeps a negative length from adding damage.
        const int64_t w = v + 11 - 2 * std::max(L, 0);
        if (w > 0) {
            batlog(attacker, defender, 4, "%s is hit by astral shield", an);
            strike(w, 66, 135296, 0, 4);
        }
    }
    int64_t f = ua(defender, bk::uwfireshield);
    const int lnr = unit[attacker].lnr;
    // The ordinary fire shield is left out at sea, while the underwater one counts everywhere; the
    // sum then loses L.
    if (!(lnr >= 0 && issea(lnr))) f += ua(defender, bk::fireshield);
    if (f > 0 && f - L > 0) {
        batlog(attacker, defender, 4, "%s is hit by fire shield", an);
        strike(f - L, 2, 96, 1, 0);
    }
    if ((v = ua(defender, bk::banefireshield)) > 0 && v - L > 0) {
        batlog(attacker, defender, 4, "%s is hit by banefire shield", an);
        strike(v - L, 2, 64, 1, 5);
        strike(int64_t{1} << 8, 11, 4096, 0, 5);
    }
    if ((v = ua(defender, bk::overcharged)) > 0) {
        batlog(attacker, defender, 4, "%s is hit by overcharged shock", an);
        if (v < 2)
            strike(1, 109, 2176, 1, 1);
        else
            strike(v, 2, 2176, 1, 1);
    }
    if ((v = ua(defender, bk::acidshield)) > 0) {
        // Each point of length takes off 3, so a shield of 10 against length 2 leaves 4.
        const int64_t u = v - 3 * L;
        if (u > 0) {
            batlog(attacker, defender, 4, "%s is hit by acid splash", an);
            strike(u, 2, bit(41) | bit(6), 1, 2);
        }
        // With u at 4, draws of 0 to 3 flag the attacker. The draw is made even when u is not
        // positive, so moving it into the block above would shift later random numbers.
        if (rndn(10) < u) flagspecialunit(attacker);
    }
}
