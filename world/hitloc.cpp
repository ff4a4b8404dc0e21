/*
 * Both hit location queries ignore their arguments and answer 0.
 */
#include "world/hitloc.h"

int randhitloc(int, int)
{
    return 0;
}

int hitloc(int, int, int, uint64_t)
{
    return 0;
}
