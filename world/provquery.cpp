#include "world/provquery.h"

#include "world/land.h"
#include "world/terrain.h"

// Until the geography rules land, only the map's own coastal mark counts.
int iscoastal(int lnr)
{
    if (lnr < 0 || lnr >= MAXLAND) return 0;
    const uint64_t t = landmap[lnr].terrain;
    if (t & tmask(tb_sea)) return 0;
    return (t & tmask(tb_coastal)) != 0;
}

int isisland(int)
{
    return 0;
}

int isneighbour(int, int)
{
    return 0;
}

int nbronplane(int, int)
{
    return 0;
}

int nbrwithterrain(int, uint64_t)
{
    return -1;
}
