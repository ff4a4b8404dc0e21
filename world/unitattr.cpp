#include "world/unitattr.h"

#include "startup/exit.h"
#include "world/monster.h"
#include "world/unit.h"

// Until items, unit effects and blessings are added in, a unit has what
// its monster type has.
int64_t unitattr(int unr, ukey key, int)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "unitattr: bad unr");
    const unitrec &u = unit[unr];
    if (u.hp <= 0) return 0;
    if (u.mnr < 0 || u.mnr >= monstercap) return 0;
    return monrawattr(u.mnr, key, 0);
}
