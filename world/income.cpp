/*
 * Holds per-province supply figures in three parallel arrays and resets them together; the income,
 * resource and supply queries ignore their arguments and answer 0 without touching the arrays.
 */
#include "world/income.h"

#include "startup/exit.h"

// Static storage starts these at 0, not at the -1 that means no figure, so clearlandcache(-1) has
// to come before any use.
int16_t supcachenation[MAXLAND];
int32_t supcacheown[MAXLAND];
int32_t supcacheteam[MAXLAND];

void clearlandcache(int lnr)
{
    fatalif(lnr >= MAXLAND, "clearlandcache: bad lnr");
    int from = lnr < 0 ? 0 : lnr;
    int to = lnr < 0 ? MAXLAND - 1 : lnr;
    for (int i = from; i <= to; i++) {
        supcachenation[i] = -1;
        supcacheown[i] = -1;
        supcacheteam[i] = -1;
    }
}

int gbi(int) { return 0; }
int gbr(int, int) { return 0; }
int gi(int, int) { return 0; }
int gr(int, int) { return 0; }
int gresdr(int) { return 0; }
int grp(int) { return 0; }
int gcrp(int) { return 0; }
int ghp(int) { return 0; }
int rq(int) { return 0; }
int queuerecpoints(int) { return 0; }
int getsupply(int, int, int) { return 0; }
int supline(int, int, int, int, int, int) { return 0; }
int unitsupplyuse(int) { return 0; }
int landsupplyused(int, int, int) { return 0; }
int alliedsupplyused(int) { return 0; }
int landsupplyeaten(int, int) { return 0; }
// Writes through neither pointer, so the caller's variables keep their values.
int armysiegesum(int, int, int, int, int, int *, int *) { return 0; }
