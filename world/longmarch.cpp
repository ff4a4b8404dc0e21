/*
 * longmarch answers 0 for any arguments and setulnr changes nothing.
 */
#include "world/longmarch.h"


int longmarch(int, int)
{
    return 0;
}

void setulnr(int, int)
{
    
}
