/*
 * Gives the same answer for every commander, unit or army: -1 where a unit, commander, leader or
 * army number is asked for, and 0 for counts and tests. The procedures change nothing.
 */
#include "world/comlinks.h"

// Least behaviour until the rules are filled in.
int c2u(int)
{
    return -1;
}

int u2c(int)
{
    return -1;
}

// Neither pointer is written, so the caller's values stay as they were.
int comunits(int, int *, int *)
{
    return 0;
}

int comunits_total(int)
{
    return 0;
}

void comunits_uncache(int)
{
}

void comunits_cache(int)
{
}

int hassquads(int)
{
    return 0;
}

void enfll(int)
{
}

int inarmy(int, int)
{
    return 0;
}

int unitleader(int)
{
    return -1;
}

int armynrused(int, int)
{
    return 0;
}

int getfreearmynr(int)
{
    return -1;
}

int fixsquadkeys()
{
    return 0;
}

int fixsquads(int)
{
    return 0;
}

int removeemptysquads()
{
    return 0;
}

void bug3(int, const char *, int)
{
}

void checkunit(int, const char *)
{
}

void checkcom(int, const char *)
{
}

