#include "battle/combat/damage.h"

#include "startup/exit.h"
#include "world/units/unit.h"

int dmgcause = -1;
int afflbonus;
int dmgreclevel;

// Protections, afflictions and the death handling of battle come with the
// battle's damage rules; until then the points come straight off the hit
// points and a unit at 0 is dead.
int damage(int, int unr, int64_t points, uint64_t, int, int)
{
    if (unr < 0 || points <= 0)
        return 0;
    fatalif(unr >= MAXUNITS, "damage: bad unr");
    unitrec &u = unit[unr];
    if (u.hp <= 0)
        return 0;
    const int64_t left = u.hp - points;
    u.hp = static_cast<int16_t>(left > 0 ? left : 0);
    return static_cast<int>(points < 32767 ? points : 32767);
}

int damage_std(int attacker, int unr, int64_t points, uint64_t hitflags, int loc)
{
    return damage(attacker, unr, points, hitflags, 0, loc);
}
