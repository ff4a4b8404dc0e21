/*
 * Each slot and item query ignores its arguments and gives a fixed answer: -1 from randitemslot, 0
 * from the others.
 */
#include "world/itemslots.h"

// Least behaviour until the rules are filled in.
int slotclass(int)
{
    return 0;
}

int canuseslot(int, int, int)
{
    return 0;
}

int nbrslots(int, int, int)
{
    return 0;
}

int hasbardingslot(int)
{
    return 0;
}

int ocrowns(int)
{
    return 0;
}

int comitemcount(int, int)
{
    return 0;
}

int nbritems2(int)
{
    return 0;
}

int countitemtype(int, int)
{
    return 0;
}

// The int pointer is never written, so a caller must set its variable beforehand.
int comclassitem(int, int, int, int *)
{
    return 0;
}

int hasitem(int, int)
{
    return 0;
}

int freeslots(int)
{
    return 0;
}

int randitemslot(int)
{
    return -1;
}

int itembreakres(int)
{
    return 0;
}

int hasmagicitem(int)
{
    return 0;
}

int itemcastsspell(int, int)
{
    return 0;
}

