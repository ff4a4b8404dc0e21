// Home of least behaviour until casting times land: every spell takes one
// round at 100 per cent.
#include "magic/casttime.h"

int spellcasttime(int, int, int *pct)
{
    if (pct) *pct = 100;
    return 7500;
}
