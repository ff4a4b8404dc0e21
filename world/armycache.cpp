/*
 * Keeps no counts: queries return 0 and cachedtypes leaves its outputs unwritten.
 */
#include "world/armycache.h"


void cachearmysizes(int)
{
    
}

int cachedunits(int)
{
    return 0;
}

int cachedcoms(int)
{
    return 0;
}

void cachedtypes(int, int *, int *, int *, int *)
{
    
}
