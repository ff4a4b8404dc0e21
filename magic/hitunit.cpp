/*
 * Passes hits on to damage(), for one unit or for each member of a mount group, and returns what
 * it reports, summed for a group. Effect, penetration, path and the second flag set do not alter
 * the result. A negative victim yields 0.
 */
#include "magic/hitunit.h"

#include "battle/combat/damage.h"
#include "startup/exit.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"

int hitlocation = 0;
int64_t curspellvalue = 0;
int hitpath = -1;
int hitafflbonus = 0;

int hitunit(int attacker, int victim, int64_t amount, int, uint64_t spec, uint64_t, int, int, int location, int)
{
    fatalif(victim >= MAXUNITS, "hitunit: bad vic");
    if (victim < 0) return 0;
    return damage(attacker, victim, amount, spec, 0, location);
}

int hitunit_s(int attacker, int victim, int64_t amount, int effect, uint64_t spec, int penetration, int path,
              int location)
{
    return hitunit(attacker, victim, amount, effect, spec, 0, penetration, path, location, 0);
}

int hitgroup(int attacker, int victim, int64_t amount, int effect, uint64_t spec, uint64_t xspec, int penetration,
             int path, int location)
{
    if (victim < 0) return 0;
    fatalif(victim >= MAXUNITS, "hitgroup: bad unr");
    int sum = 0;
    // The list ends at the first negative entry, so a gap would hide later members.
    for (int n = 0; n < 10; n++) {
        const int m = mountgroupmbr(victim, n);
        if (m < 0) break;
        sum += hitunit(attacker, m, amount, effect, spec, xspec, penetration, path, location, 0);
    }
    return sum;
}
