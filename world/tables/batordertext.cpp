#include "world/tables/batordertext.h"

// The battle-order screen comes later; until then no commander has a
// single-round script and his own order reads as nothing.
int batscripttext(int, int, char *buf, int size)
{
    if (buf && size > 0) buf[0] = 0;
    return 0;
}

void batordertext(int, char *buf, int size)
{
    if (buf && size > 0) buf[0] = 0;
}
