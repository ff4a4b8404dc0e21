/*
 * Holds the name tables and turns a unit number into the name of its monster type, the one lookup
 * here that reads a table. The other lookups return an empty string.
 */
#include "world/names.h"

#include "world/monster.h"
#include "world/unit.h"

const char *nametype[NAMETYPES][NAMESPERTYPE];
char fixedname[20000][FIXEDNAMELEN];
int lastnametype = 0;

void setnametypes() {}

void setfixednames()
{
    // No monster type carries a fixed name yet.
}

int fixednametype(const char *) { return -1; }

void randomname(int, char *out, int)
{
    // Leaves a printable empty string in the buffer, which therefore needs room for one character;
    // a null buffer is skipped.
    if (out) out[0] = 0;
}

const char *unitname(int unr)
{
    if (unr < 0 || unr >= MAXUNITS)
        return "";
    int m = unit[unr].mnr;
    // The type is checked as well as the unit, so a unit with a type outside the monster table
    // gets an empty name.
    return m >= 0 && m < monstercap ? monster[m].name : "";
}
const char *unitdesc(int) { return ""; }
const char *unittypename(int) { return ""; }
const char *comnameas(int, int) { return ""; }
const char *comname(int) { return ""; }
const char *comname_raw(int) { return ""; }
const char *nationname(int, int) { return ""; }
const char *nationtitle(int, int, int) { return ""; }
const char *nationtitlecom(int, int, int, int) { return ""; }
const char *monnamecount(int, int) { return ""; }
