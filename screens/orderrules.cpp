/*
 * Both movement queries answer 0, whatever arguments they are given.
 */
#include "screens/orderrules.h"


int mapmove(int, int, int)
{
    return 0;
}

int boatmove(int, int, int)
{
    return 0;
}
