/*
 * The queries answer 0 whatever they are asked; getkinc also leaves both its pointers unwritten.
 */
#include "world/kinvalues.h"


uint64_t getkinben(int)
{
    return 0;
}

int kinflagcount(int, uint64_t)
{
    return 0;
}

int getkinc(int, int *, int *)
{
    return 0;
}

int getkinc0(int)
{
    return 0;
}

int grs(int)
{
    return 0;
}

int fullresearch()
{
    return 0;
}

int domsum(int)
{
    return 0;
}

int fortheldcount(int)
{
    return 0;
}
