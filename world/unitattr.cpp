/*
 * Answers attribute queries about units, items, provinces and nations. Only unitattr looks at
 * data: it goes from the unit number to the unit's record, and from the record's type to that
 * type's raw attribute. The other queries return 0 whatever they are asked, and provattrcache does
 * nothing.
 */
#include "world/unitattr.h"

#include "startup/exit.h"
#include "world/monster.h"
#include "world/unit.h"

// Least behaviour until the rules are filled in.
int64_t getunitfx(int, ukey)
{
    return 0;
}

int hasunitfx(int, ukey)
{
    return 0;
}

int64_t itemattr(int, ukey)
{
    return 0;
}

int64_t itemattrdef(int, ukey, int64_t)
{
    return 0;
}

int itemhasattr(int, ukey, int64_t)
{
    return 0;
}

int64_t carrieditemattr(int, ukey)
{
    return 0;
}

int monattr_raw(int, ukey, int)
{
    return 0;
}

int getmonattr(int, ukey, int, int)
{
    return 0;
}

int monattr_def(int, ukey, int)
{
    return 0;
}

int monattr(int, ukey)
{
    return 0;
}

int comitemattr(int, ukey, int, int)
{
    return 0;
}

int bestowattr(int, ukey, int)
{
    return 0;
}

int battleattr(int, ukey, int)
{
    return 0;
}

int64_t getitemfx(int, ukey, int)
{
    return 0;
}

// The third parameter is unnamed and has no effect here. A negative unit or one without hit points
// answers 0, while a number past the table stops in fatalif.
int64_t unitattr(int unr, ukey key, int)
{
    if (unr < 0) return 0;
    fatalif(unr >= MAXUNITS, "unitattr: bad unr");
    const unitrec &u = unit[unr];
    if (u.hp <= 0) return 0;
    // Keeps an index outside the monster table from reaching monrawattr.
    if (u.mnr < 0 || u.mnr >= monstercap) return 0;
    return monrawattr(u.mnr, key, 0);
}

int64_t comattr(int, ukey, int)
{
    return 0;
}

int64_t unitattr_nofx(int, ukey, int)
{
    return 0;
}

int64_t unitattrnth(int, ukey, int, int)
{
    return 0;
}

int64_t unitattrunlessalive(int, ukey, int)
{
    return 0;
}

int provattr(int, int, ukey, int)
{
    return 0;
}

void provattrcache(int)
{
}

int provattrmin(int, int, ukey, int)
{
    return 0;
}

int teamprovattr(int, int, ukey, int)
{
    return 0;
}

int nationunitattr(int, ukey, int)
{
    return 0;
}

int bfenemycount(int, int)
{
    return 0;
}

int bffriendcount(int, int)
{
    return 0;
}

int itemfxslot = -9;
