/*
 * Gives 0 for every question about a commander or army, whatever the arguments, and keeps no state
 * between calls.
 */
#include "world/armyval.h"


int comnation(int)
{
    return 0;
}

int cominprovince(int, int)
{
    return 0;
}

int comdestination(int)
{
    return 0;
}

int commapmove(int)
{
    return 0;
}

// The int behind the pointer is not written, so the caller's variable keeps its earlier value.
int commapmovecached(int, int *)
{
    return 0;
}

void clearmapmovecache()
{
    
}

uint64_t armycommonflags(int)
{
    return 0;
}

int comsquadvalue(int, ukey, int, int)
{
    return 0;
}

int armyminattr(int, ukey, int)
{
    return 0;
}

int comgemtotal(int)
{
    return 0;
}

int comgems(int, int, int)
{
    return 0;
}

int cansail(int)
{
    return 0;
}

int armyfitsships(int)
{
    return 0;
}

int armysailsize(int)
{
    return 0;
}

int armytotalsize(int)
{
    return 0;
}

int getpillagebonus(int)
{
    return 0;
}

int comvalue(int)
{
    return 0;
}

int comsiegevalue(int)
{
    return 0;
}

int compatrolvalue(int)
{
    return 0;
}
