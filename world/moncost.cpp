/*
 * Prices a monster type at its listed gold, with gmc as the one source for the rounded, average
 * and full prices. The other cost functions return constants.
 */
#include "world/moncost.h"

#include "world/monster.h"

// Until the price rules land, a type costs its listed gold.
int gmc(int mnr, int, int, int)
{
    if (mnr < 0 || mnr >= monstercap) return 0;
    return monster[mnr].gcost > 0 ? monster[mnr].gcost : 0;
}

int gmcround(int mnr, int commander, int lnr)
{
    const int p = gmc(mnr, commander, 0, lnr);
    // Integer division drops the remainder: 47 becomes 47 / 5 * 5 = 45, while 28 for a
    // non-commander stays 28.
    return (commander || p > 30) ? p / 5 * 5 : p;
}

int gmcavg(int mnr, int commander, int lnr) { return gmc(mnr, commander, 0, lnr); }
int gmcfull(int mnr, int commander, int lnr) { return gmcround(mnr, commander, lnr); }
int monrescost(int) { return 0; }
int monrescostfull(int) { return 0; }
int monrpcost(int, int) { return 0; }
int monrpcostfull(int, int) { return 0; }
int mrs(int) { return 1; }
int monholycost(int) { return 0; }
int godchassiscost(int, int, int) { return 0; }
