/*
 * Counts the members of a communion in battle and derives from them the master's path bonus and
 * the backlash on his slaves. commbrs does the counting for the other two functions and compares
 * side, province and hit points, so the dead and other nations' mages have no effect. Membership
 * is read afresh from the units on each call; no list is kept that could go stale.
 */
#include "battle/magic/communion.h"

#include "world/units/communion.h"

#include "world/battle/battlefield.h"
#include "battle/magic/hitunit.h"
#include "world/nations/bless.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/nations/names.h"
#include "world/tables/lifekeys.h"
#include "world/tables/worldrecs.h"
#include "world/units/typeattrs.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"
#include "world/units/unitflags.h"

namespace {

int comof(int unr)
{
    // The link must hold both ways: a unit may carry a commander number whose commander points to
    // another unit, and such a unit counts as no commander.
    const int c = unit[unr].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == unr ? c : -1;
}

}  // namespace

int commbrs(int cnr, int masters, int lnr, int kind)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "commbrs: bad cnr");
    const int u = com[cnr].unr;
    // Someone who is not a master of this kind himself gets 0, whichever group is asked for.
    if (lnr < 0 || u < 0 || u >= MAXUNITS || !iscommunionmaster(u, kind))
        return 0;
    const int owner = unit[u].owner;
    int n = 0;
    if (masters) {
        for (int c = 0; c <= highestcom; c++) {
            const int o = com[c].unr;
            // The lesser kinds count the master himself too.
            if ((c == cnr && kind != 1 && kind != 2) || o < 0 || o >= MAXUNITS)
                continue;
            const unitrec &r = unit[o];
            if (r.hp > 0 && r.owner == owner && r.lnr == lnr && iscommunionmaster(o, kind))
                n++;
        }
        return n;
    }
    for (int o = 0; o <= highestunit; o++) {
        const unitrec &r = unit[o];
        if (r.hp > 0 && r.owner == owner && r.lnr == lnr && iscommunionslave(o, kind))
            n++;
    }
    return n;
}

int commbonus(int cnr, int path)
{
    if (cnr < 0)
        return 0;
    fatalif(cnr >= MAXCOMS, "commbonus: bad cnr");
    // The bonus raises a path the commander already has and never opens a new one.
    if (path != pg_all && gm(cnr, path) < 1)
        return 0;
    const int u = com[cnr].unr;
    if (u < 0)
        return 0;
    const int kind = commkind(u, 1);
    if (kind < 0)
        return 0;
    const int s = commbrs(cnr, 0, batland, kind);
    // Each doubling of the slaves adds one level.
    int bonus = 0;
    // The thresholds are 2, 4, 8, 16, 32 and 64 slaves, so 5 slaves give 2 levels and the bonus
    // stops at 6.
    for (int need = 2; s >= need && bonus < 6; need *= 2)
        bonus++;
    return bonus;
}

void lostcommunion(int unr)
{
    // Uses the battle's province instead of the unit's own, so a unit already moved away still has
    // its enchantments looked up here.
    const int lnr = batland;
    if (unr < 0 || lnr < 0)
        return;
    fatalif(unr >= MAXUNITS, "lostcommunion: bad unr");
    // Battle enchantments of the caster that last only while he stands, and
    // those whose time has run out.
    for (int i = 0; i <= highestench && i < MAXENCH; i++) {
        enchrec &e = ench[i];
        // An escratch of 0 means no time limit. An enchantment with power 1 or more and no expired
        // time outlasts its caster.
        const bool ended = e.escratch > 0 && e.escratch < batticks;
        if (e.enchnr > 0 && e.caster == unr && e.target == lnr && (e.power < 1 || ended))
            e.enchnr = 0;
    }
    const int c = comof(unr);
    if (c < 0)
        return;
    const int k = commkind(unr, 1);
    if (k < 0 || k == 2)
        return;
    // The backlash needs at least one slave left and no master to take over.
    if (commbrs(c, 0, lnr, k) < 1 || commbrs(c, 1, lnr, k) > 0)
        return;
    dbg("Last communion master is gone\n");
    const int owner = unit[unr].owner;
    for (int o = 0; o <= highestunit; o++) {
        const unitrec &r = unit[o];
        if (r.hp <= 0 || r.owner != owner || r.lnr != lnr || !iscommunionslave(o, k))
            continue;
        dbg("  communion backlash for %s\n", unitname(o));
        hitunit_s(unr, o, 100, 128, 0, 1, 4, 1);
        hitunit_s(unr, o, drnsum(50, 3), 3, 0, 1, 4, 1);
    }
}
