#include "world/names.h"

void setfixednames()
{
    // No monster type carries a fixed name yet.
}

#include "world/monster.h"
#include "world/unit.h"

const char *unitname(int unr)
{
    if (unr < 0 || unr >= MAXUNITS)
        return "";
    int m = unit[unr].mnr;
    return m >= 0 && m < monstercap ? monster[m].name : "";
}
