/*
 * Gives 0 from its three queries, whatever arguments are passed.
 */
#include "host/hostquery.h"

int fd(int, int)
{
    return 0;
}

int mc(int, int, int, int, int)
{
    return 0;
}

int issneaking(int)
{
    return 0;
}
