/*
 * Keeps the marks in a unit's effect slots, ages units and trims their battle benefits. Adding and
 * setting both let fxslot pick the slot for a new mark, and clearing only zeroes the value, which
 * frees the slot. ageunit goes year by year: a unit past its greatest age may gain afflictions,
 * and a diseased one then takes a blow through damage. diseasedamage strikes the same kind of blow
 * for a given amount, and both raise hploss beforehand. enforceben works on the unit's flags
 * alone, apart from the slots.
 */
#include "units/unitfx.h"
#include "world/units/unitattr.h"

#include <algorithm>

#include "battle/combat/damage.h"  // starts: disease and old age strike through the blow rule
#include "units/afflictions.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/nations/names.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/units/affliction.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"
#include "world/units/unitflags.h"
#include "world/units/unitstrat.h"

int recruiting = 0;

namespace {

// Resistances and small battle marks that give way when every slot is
// taken; they are never added to a full set themselves.
bool displaceable(int key)
{
    switch (key) {
    case 198: case 199: case 200: case 201: case 250: case 255: case 578:
        return true;
    default:
        return false;
    }
}

bool slotfree(const unitrec &u, int i) { return u.effkey[i] == 0 || u.effval[i] == 0; }

// Finds or takes the slot for the key; -1 when there is none. *fresh tells
// whether the key was already there.
int fxslot(int unr, int key, bool *found)
{
    // The order of the searches matters. A held key is looked for in all slots first, or a free
    // slot before it would give the unit the same key twice. With every slot taken and key 198 in
    // slot 4, a new key 300 gets slot 4 and overwrites it, while a new key 199 gets -1.
    unitrec &u = unit[unr];
    *found = false;
    for (int i = 0; i < UNITEFFECTS; i++)
        if (u.effkey[i] == key && u.effval[i] != 0) {
            *found = true;
            return i;
        }
    for (int i = 0; i < UNITEFFECTS; i++)
        if (slotfree(u, i))
            return i;
    if (displaceable(key))
        return -1;
    for (int i = 0; i < UNITEFFECTS; i++)
        if (displaceable(u.effkey[i]))
            return i;
    return -1;
}

void logfull(const char *what, int unr, int key)
{
    const unitrec &u = unit[unr];
    dbg("*** failed to %s unitfx %d for %s ", what, key, unittypename(unr));
    for (int i = 0; i < UNITEFFECTS; i++)
        dbg("[%d %lld]", u.effkey[i], static_cast<long long>(u.effval[i]));
    dbg("\n");
}

}  // namespace

int addunitfx(int unr, ukey key, int64_t value, int mode)
{
    if (unr < 0)
        return -1;
    fatalif(unr >= MAXUNITS, "addunitfx: bad unr");
    const int k = keynr(key);
    dbg2("addunitfx: unr%d fx%d fxattr%lld\n", unr, k, static_cast<long long>(value));
    unitrec &u = unit[unr];
    // A key whose value was cleared to 0 counts as absent: its slot is free.
    for (int i = 0; i < UNITEFFECTS; i++) {
        if (u.effkey[i] != k || u.effval[i] == 0)
            continue;
        // With 5 held and a value of -8, fx_keepmax leaves 5, fx_add gives -3 and fx_addclamp
        // gives 0. A result of 0 frees the slot.
        const int64_t old = u.effval[i];
        if (mode <= fx_keepmax)
            u.effval[i] = std::max(old, value);
        else if (mode == fx_add)
            u.effval[i] = old + value;
        else
            u.effval[i] = std::max<int64_t>(0, old + value);
        return i;
    }
    if (mode == fx_addclamp && value < 1)
        return 0;
    bool found = false;
    const int s = fxslot(unr, k, &found);
    if (s < 0) {
        // Only a key that may displace others is logged when it finds no room; for the small marks
        // a full set is an ordinary outcome.
        if (!displaceable(k))
            logfull("add", unr, k);
        return -1;
    }
    u.effkey[s] = static_cast<int16_t>(k);
    u.effval[s] = value;
    return s;
}

int addunitfx_group(int unr, ukey key, int64_t value, int mode)
{
    int r = -1;
    // The members are taken in order up to the first empty place, and the result is that of the
    // last one reached, or -1 when there was none.
    for (int n = 0; n < MOUNTSLOTS; n++) {
        const int m = mountgroupmbr(unr, n);
        if (m < 0)
            break;
        r = addunitfx(m, key, value, mode);
    }
    return r;
}

int setunitfx(int unr, ukey key, int64_t value)
{
    if (unr < 0)
        return -1;
    fatalif(unr >= MAXUNITS, "setunitfx: bad unr");
    const int k = keynr(key);
    dbg2("setunitfx: unr%d fx%d fxattr%lld\n", unr, k, static_cast<long long>(value));
    bool found = false;
    const int s = fxslot(unr, k, &found);
    if (s < 0) {
        if (!displaceable(k))
            logfull("set", unr, k);
        return -1;
    }
    // Overwrites whatever the slot held, with no regard to the old value; setting 0 leaves the
    // slot free for the next key.
    unit[unr].effkey[s] = static_cast<int16_t>(k);
    unit[unr].effval[s] = value;
    return s;
}

void clearunitfx(int unr, ukey key)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "clearunitfx: bad unr");
    unitrec &u = unit[unr];
    // A unit without effects holds no slot of a real key. (Clearing key 0
    // still zeroes the values left in the empty slots.)
    if (keynr(key) != 0 && noeffects(u))
        return;
    for (int i = 0; i < UNITEFFECTS; i++)
        if (u.effkey[i] == keynr(key))
            u.effval[i] = 0;
}

void lowerfx(int unr, ukey k, int64_t by)
{
    // Lowering by nothing or more, a key no slot holds with a value leaves
    // every slot as it is: the clearing would write the zeros already there.
    // Most units are asked so at every regular step.
    if (by >= 0 && unr >= 0 && unr < MAXUNITS && keynr(k) >= 1) {
        const unitrec &u = unit[unr];
        if (noeffects(u)) return;
        bool held = false;
        for (int i = 0; i < UNITEFFECTS; i++) held |= u.effkey[i] == keynr(k) && u.effval[i] != 0;
        if (!held) return;
    }
    // An effect of 5 lowered by 2 becomes 3, and lowered by 5 it is cleared. A negative amount
    // raises it, even from nothing.
    const int64_t v = getunitfx(unr, k);
    if (v > by)
        setunitfx(unr, k, v - by);
    else
        clearunitfx(unr, k);
}

int ageunit(int unr, int years, int mode)
{
    if (unr < 0 || years == 0)
        return 0;
    fatalif(unr >= MAXUNITS, "ageunit: bad unr");
    unitrec &u = unit[unr];
    if (recruiting)
        mode = 1;
    if (years < 0) {
        u.age = static_cast<int16_t>(std::max(0, u.age + years));
        return years;
    }
    const int rate = getagingrate(unr);
    // The random part rounds the fraction up or down by chance: one year at rate 150 becomes 1 or
    // 2 with equal odds. Rates below 100 are handled in the loop, where each year counts only with
    // that chance.
    if (rate > 100)
        years = (rndn(100) + years * rate) / 100;
    dbg3("Age %s %d years\n", unittypename(unr), years);
    int count = 0;
    for (int y = 0; y < years; y++) {
        if (rate < 100 && !(rndn(100) < rate))
            continue;
        const int maxage = getunitmaxage(unr);
        if (u.hp > 0 && u.age > maxage) {
            // The shorter the life, the greater the risk: a greatest age of 50 gives 10, one of 20
            // gives 25. Any mode but 0 gives 0, which the scale below cannot raise, so no new
            // affliction comes.
            int l = mode == 0 ? std::max(10, 500 / std::max(1, maxage)) : 0;
            if (u.lnr >= 0 && u.lnr <= highestland)
                l = (getscale(u.lnr, 3) + 10) * l * 10 / 100;
            // A risk of 10 is 150 in 1000. The land's scale shifts it by a tenth a step, so 10 at
            // scale 3 becomes 13, or 195 in 1000.
            if (rndn(1000) < 15 * l) {
                // Fright that the affliction draws may add is taken off again, but a unit that had
                // it before keeps it.
                const bool hadfright = u.affl & afflmask(af_fright);
                bool diseased = false;
                if (rndn(100) < 35) {
                    u.affl |= afflmask(af_diseased);
                    diseased = true;
                } else if (rndn(100) < 25) {
                    randaffliction(unr, -1);
                } else {
                    randaffliction2(unr, -1);
                }
                if (!hadfright)
                    u.affl &= ~afflmask(af_fright);
                const int c = u.cnr;
                if (diseased && c >= 0 && c < MAXCOMS && com[c].unr == unr && gm(c, 5) >= 3) {
                    // With a greatest age of 50, the chance to shake off the disease is 75 up to
                    // age 100, 50 up to 150 and 25 beyond.
                    const int chance = u.age <= 2 * maxage ? 75 : u.age <= 3 * maxage ? 50 : 25;
                    if (rndn(100) < chance)
                        u.affl &= ~afflmask(af_diseased);
                }
            }
            // This also strikes units that were diseased before this year. In modes other than 0 a
            // unit with 2 hit points or fewer is spared.
            if ((u.affl & afflmask(af_diseased)) && (mode == 0 || u.hp > 2)) {
                u.hploss++;
                damage(-1, unr, 1, ufbit(54), 8, 0);
            }
        }
        u.age++;
        count++;
    }
    return count;
}

void diseasedamage(int unr, int amount)
{
    if (unr < 0 || amount < 1)
        return;
    fatalif(unr >= MAXUNITS, "diseasedamage: bad unr");
    if (unit[unr].hp <= 0)
        return;
    unit[unr].hploss = static_cast<int16_t>(unit[unr].hploss + amount);
    damage(-1, unr, amount, ufbit(54), 8, 0);
}

int enforceben(int unr)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "enforceben: bad unr");
    uint64_t &f = unit[unr].flags;
    constexpr uint64_t benefits = ufbit(4) | ufbit(16) | ufbit(28) | ufbit(36) | ufbit(37) | ufbit(38) |
                                  ufbit(41) | ufbit(46);
    int removed = 0;
    if ((f & benefits) && (getmonflags2(unr) & (ufbit(43) | ufbit(44)))) {
        f &= ~benefits;
        nodbg("enforceben on %s\n", unitname(unr));
        removed = 1;
    }
    // The stronger of the overlapping benefits outranks the weaker.
    if (f & (ufbit(16) | ufbit(28)))
        f &= ~ufbit(4);
    if (f & ufbit(28))
        f &= ~ufbit(16);
    return removed;
}
