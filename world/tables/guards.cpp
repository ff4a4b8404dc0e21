/*
 * Maps the numbers 1 to 5 onto separate globals, so that setting them all can be a plain loop.
 */
#include "world/tables/guards.h"

#include "runtime/exit.h"

int32_t &guardword(int n)
{
    fatalif(n < 1 || n > NGUARDS, "guardword: bad n");
    switch (n) {
    case 1: return guardword1;
    case 2: return guardword2;
    case 3: return guardword3;
    case 4: return guardword4;
    default: return guardword5;
    }
}

void setguardwords()
{
    for (int n = 1; n <= NGUARDS; n++)
        guardword(n) = GUARDVALUE;
}
