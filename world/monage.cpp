/*
 * Answers 0 to each query whatever its arguments; canreform leaves its two outputs unwritten.
 */
#include "world/monage.h"

int getmaxage(int)
{
    return 0;
}

int startage(int, int)
{
    return 0;
}

int startagemagic(int)
{
    return 0;
}

int getoldage(int)
{
    return 0;
}

int canreform(int, int *, int *)
{
    return 0;
}
