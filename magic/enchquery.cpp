#include "magic/enchquery.h"

// Least behaviour until the rules are filled in.
int findench(int, int, int)
{
    return -1;
}

int findench_ally(int, int, int)
{
    return -1;
}

int enchcaster(int, int, int)
{
    return -1;
}

int64_t sumench(int, int, int, ukey, int)
{
    return 0;
}

