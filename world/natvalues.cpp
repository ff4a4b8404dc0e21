/*
 * Holds two ten-entry tables, zero at start, and answers every question with 0, whatever the
 * arguments.
 */
#include "world/natvalues.h"

int32_t visincome[10];
int32_t visincomesites[10];

int visinc(int)
{
    return 0;
}

int visincget(int, int)
{
    return 0;
}

int getdomspread(int)
{
    return 0;
}

int getdomspread2(int)
{
    return 0;
}

int getdomwar(int)
{
    return 0;
}

// Leaves what the six pointers refer to unwritten, so callers read back their own values.
int kdv(int, int *, int *, int *, int *, int *, int *)
{
    return 0;
}

int kdvsimple(int)
{
    return 0;
}

int kgv(int, int *)
{
    return 0;
}

int cni(int, int16_t *)
{
    return 0;
}

int nationspellitems(int, int)
{
    return 0;
}

int eni(int, int16_t *)
{
    return 0;
}

int scalepreference(int, int, int)
{
    return 0;
}

int nbritems(int)
{
    return 0;
}

int unitcolour(int)
{
    return 0;
}
