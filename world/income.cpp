#include "world/income.h"

#include "startup/exit.h"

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
