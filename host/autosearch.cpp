#include "host/autosearch.h"

#include "world/provinces/sitesearch.h"
#include "world/units/unit.h"

int autosearchtarget(int cnr, int, int)
{
    if (cnr < 0 || cnr >= MAXCOMS) return -1;
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    return cansearch(cnr, unit[u].lnr) ? unit[u].lnr : -1;
}
