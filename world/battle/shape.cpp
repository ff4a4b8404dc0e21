/*
 * Changes a unit's form by rewriting its monster type number in place. One path tries a single
 * named form and puts the old type back if the unit could not live there or survive; the other
 * walks to neighbouring types in the monster table as hit points cross thresholds. Both read
 * attributes through the current type, so what is read before and after the type is written can
 * differ.
 */
#include "world/battle/shape.h"

#include <algorithm>

#include "runtime/log.h"
#include "runtime/exit.h"
#include "world/armies/squad.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/lifekeys.h"
#include "world/tables/monster.h"
#include "world/units/combatval.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitpred.h"

int shapechange(int unr)
{
    fatalif(unr < 0, "shapechange: bad unr");
    fatalif(unr >= MAXUNITS, "shapechange: bad unr");
    unitrec &u = unit[unr];
    const int newtype = static_cast<int>(unitattr(unr, ukey::shapechange, 0));
    if (newtype <= 0 || newtype >= monstercap)
        return 0;
    const int oldtype = u.mnr;
    // Damage is measured against the old form's maximum, so it must be taken before the type
    // changes.
    const int taken = getmaxhp(unr) - u.hp;
    // The new type is set on trial, so that the terrain and hit point calls below answer for the
    // new form.
    u.mnr = static_cast<int16_t>(newtype);
    bool fits = true;
    if (u.lnr >= 0 && u.lnr < MAXLAND)
        fits = issea(u.lnr) ? unitaquatic(unr) != 0 : canliveonland(unr) != 0;
    if (fits) {
        const int newmax = getmaxhp(unr);
        // A form with at least the old base hit points is always accepted; a weaker one only if
        // its maximum exceeds the damage. With 12 damage and a new maximum of 10, the weaker form
        // is refused, while the other is taken with 1 hit point.
        if (monster[newtype].hp >= monster[oldtype].hp || newmax > taken) {
            u.hp = static_cast<int16_t>(std::max(1, newmax - taken));
            return 1;
        }
    }
    u.mnr = static_cast<int16_t>(oldtype);
    return 0;
}

void hpshapechange(int unr)
{
    if (unr < 0)
        return;
    fatalif(unr >= MAXUNITS, "hpshapechange: bad unr");
    unitrec &u = unit[unr];
    if (u.hp < 1)
        return;
    // Both thresholds of the unit as it stands, in one walk; after a shrink
    // the grown threshold is the new type's.
    static constexpr ukey keys[2] = {lk::shrinkhp, ukey::growhp};
    static const attrkeylist kl = attrkeys(keys, 0b11, 2);
    // Hit points stay the same while the type moves, so a shrink and a growth could undo each
    // other for ever; ten steps bound the walk.
    for (int step = 0; step < 10; step++) {
        bool changed = false;
        int64_t v[2];
        unitattrs(unr, kl, 0, v);
        const int s = static_cast<int>(v[0]);
        // The smaller form is the next type number and the larger one the previous, so related
        // forms must stand side by side in the table.
        if (s >= 1 && u.hp <= s && u.mnr + 1 < monstercap) {
            dbg("%s shrinked because %d HP <= %d\n", monster[u.mnr].name, u.hp, s);
            u.mnr++;
            changed = true;
        }
        const int g = static_cast<int>(changed ? unitattr(unr, ukey::growhp, 0) : v[1]);
        if (g >= 1 && u.hp >= g && u.mnr > 1) {
            dbg("%s growed because %d HP >= %d\n", monster[u.mnr].name, u.hp, g);
            u.mnr--;
            changed = true;
        }
        if (!changed)
            break;
        dropsquadcache(u.squad);
    }
}
