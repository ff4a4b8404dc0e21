/*
 * Answers 0 to every query whatever the unit; afflictiontext leaves its buffer untouched, and uas
 * leaves its outputs as they were.
 */
#include "world/unitstate.h"

int ubp(int)
{
    return 0;
}

int unitbattleorder(int)
{
    return 0;
}

int actstate(int)
{
    return 0;
}

int actstatemounted(int)
{
    return 0;
}

int speedpct(int)
{
    return 0;
}

int actiondelay(int)
{
    return 0;
}

int powerbonus(int)
{
    return 0;
}

int nbrafflictions(int)
{
    return 0;
}

void afflictiontext(int, char *, int)
{
    
}

int uas(int, int *, int *, int *, char *)
{
    return 0;
}
