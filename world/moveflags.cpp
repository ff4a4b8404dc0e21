/*
 * Gives 0 from each movement query without looking at units, provinces or weather. The same 0
 * reads as a refusal from maysail but as a free way from nbrblocked. dumpunitmove writes nothing.
 */
#include "world/moveflags.h"


int32_t unitms(int, int, int32_t)
{
    return 0;
}

int32_t armymove(int)
{
    return 0;
}

int landmove(int, int)
{
    return 0;
}

int watermove(int, int)
{
    return 0;
}

int flymove(int, int)
{
    return 0;
}

int maysneak(int)
{
    return 0;
}

int armyvisible(int)
{
    return 0;
}

int maysail(int, int)
{
    return 0;
}

int nbrblocked(int, int)
{
    return 0;
}

int passsnowed(int, int, int)
{
    return 0;
}

int waternotfrozen(int, int, int)
{
    return 0;
}

int mountainpassok(int, int, int32_t)
{
    return 0;
}

int frozenwaterok(int, int, int32_t)
{
    return 0;
}

int sailweather()
{
    return 0;
}

void dumpunitmove(int)
{
    
}
