/*
 * Answers 0 to every question about forts, sieges, land control and recruitment, whatever province
 * or nation is passed. To a caller this reads as no bonus, no siege and no control.
 */
#include "world/fortvals.h"

int fortadmin(int)
{
    return 0;
}

int fortstores(int)
{
    return 0;
}

int gfdef(int)
{
    return 0;
}

uint32_t fortflags(int)
{
    return 0;
}

int walldefbonus(int)
{
    return 0;
}

int enchwallbonus(int)
{
    return 0;
}

int fortbonus(int)
{
    return 0;
}

int illusoryfort(int)
{
    return 0;
}

int isbesieged(int)
{
    return 0;
}

int siegestrength(int, int, int)
{
    return 0;
}

int ownersiege(int)
{
    return 0;
}

void clearlandcache2(int)
{
    
}

// The pointer is not written, so only the returned 0 carries an answer.
int countdefenders(int, int *)
{
    return 0;
}

int landownedfor(int, int)
{
    return 0;
}

int landcontrolled(int, int)
{
    return 0;
}

// The answer is 0, not -1, so a caller testing for a negative number sees a nation.
int capitalnation(int)
{
    return 0;
}

int reclimitbonus(int, int)
{
    return 0;
}

int queuecompoints(int)
{
    return 0;
}

int terrainmodifier(uint64_t)
{
    return 0;
}

int densitymodifier(int)
{
    return 0;
}

int landpopgrowth(int)
{
    return 0;
}

int offmapplace(int)
{
    return 0;
}

int offmapplacenarrow(int)
{
    return 0;
}
