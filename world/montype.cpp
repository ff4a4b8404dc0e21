/*
 * Gives 0 from each of its queries on monster types and reads neither its arguments nor a table. A
 * yes-or-no query thus reads as no, and a loop bounded by countmonsterrows does not run.
 */
#include "world/montype.h"

int randmonster(uint64_t, ukey, int, int)
{
    return 0;
}

int findmonflags(uint64_t, ukey, int, int)
{
    return 0;
}

int isuniquemon(int)
{
    return 0;
}

int heroof(int)
{
    return 0;
}

int ispretendermon(int)
{
    return 0;
}

int monaquatic(int)
{
    return 0;
}

int monhaspaths(int)
{
    return 0;
}

int monhasmagic(int)
{
    return 0;
}

int monneedslab(int, int)
{
    return 0;
}

int monneedstemple(int)
{
    return 0;
}

int monfirstrange(int)
{
    return 0;
}

int monstealth(int)
{
    return 0;
}

int monsize(int)
{
    return 0;
}

int maxsizewithmount(int)
{
    return 0;
}

int moncastledefvalue(int)
{
    return 0;
}

int nationsitemon(int, int)
{
    return 0;
}

int countmonsterrows()
{
    return 0;
}
