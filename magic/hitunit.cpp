#include "magic/hitunit.h"

#include "startup/exit.h"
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
