/*
 * Answers squad, commander and army queries with constants and keeps no cache, so the clear and
 * drop functions have no effect. The int queries return 0, and squadslot and squadmoraleon keep
 * their starting values here.
 */
#include "world/squad.h"

int squadslot = -1;
int squadmoraleon = 0;

void clearsquadmorale()
{
    
}

int squad2com(int)
{
    return 0;
}

int squad2com2(int)
{
    return 0;
}

int comsquadslot(int, int)
{
    return 0;
}

int getunitsquad(int)
{
    return 0;
}

int getsquadcom(int)
{
    return 0;
}

int unitinarmy(int, int)
{
    return 0;
}

int squadsize(int)
{
    return 0;
}

int squadsizesum(int)
{
    return 0;
}

int squadundisciplined(int)
{
    return 0;
}

int squadmorale(int)
{
    return 0;
}

// Returns null and leaves the buffer untouched, so the result can't be printed unchecked.
char *squadmoraletext(int, char *, int)
{
    return nullptr;
}

int commoralebonus(int)
{
    return 0;
}

void clearsquadcache()
{
    
}

void dropsquadcache(int)
{
    
}

void dropcomsquads(int)
{
    
}

void armysupplycache(int)
{
    
}

int armysupply(int)
{
    return 0;
}

int squadarmedcount(int)
{
    return 0;
}

int squadtypecount(int, int)
{
    return 0;
}

int squadundeadcount(int)
{
    return 0;
}

int squadunholycount(int)
{
    return 0;
}

int countsquadunits(int, int *)
{
    return 0;
}

int squadattr(int, ukey, int)
{
    return 0;
}

int squadminattr(int, ukey, int)
{
    return 0;
}

int squadminattrundis(int, ukey, int)
{
    return 0;
}

// Nothing is written through the pointers, so callers must set those variables beforehand.
int sqc(int, int, int, int *, int *, int *, int *, int *, int *)
{
    return 0;
}

int sqde(int, int, char *, int)
{
    return 0;
}
