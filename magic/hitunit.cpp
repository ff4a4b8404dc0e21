#include "magic/hitunit.h"

#include "battle/combat/damage.h"
#include "startup/exit.h"
#include "world/units/mountgroup.h"
#include "world/units/unit.h"

// Until the battle engine's damage routine comes, a hit only takes hit
// points; a unit brought to 0 or below is dead.
void hitunit(int, int unr, int damage, int, uint64_t, int, int, int)
{
    if (unr < 0 || damage <= 0) return;
    fatalif(unr >= MAXUNITS, "hitunit: bad unr");
    unitrec &u = unit[unr];
    if (u.hp <= 0) return;
    const int hp = u.hp - damage;
    u.hp = static_cast<int16_t>(hp > 0 ? hp : 0);
}

// The effects by number come with the hit resolver; until then a hit with
// damage is plain damage, and every other effect takes no hold.
int hitunit_s(int attacker, int unr, int dmg, int, uint64_t flags, int, int, int loc)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "hitunit: bad vic");
    return damage(attacker, unr, dmg, flags, 0, loc);
}

int hitgroup(int attacker, int unr, int dmg, int effect, uint64_t flags, uint64_t, int strength, int mode, int loc)
{
    if (unr < 0)
        return 0;
    fatalif(unr >= MAXUNITS, "hitgroup: bad unr");
    int sum = 0;
    for (int n = 0; n < 10; n++) {
        int m = mountgroupmbr(unr, n);
        if (m < 0)
            break;
        sum += hitunit_s(attacker, m, dmg, effect, flags, strength, mode, loc);
    }
    return sum;
}
