#include "world/orders/infolevel.h"

#include "runtime/exit.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"

// Until the turn screen keeps its own knowledge words, the province's
// knowledge byte is what the nation sees, and anything seen is known.
uint32_t infolevel(int lnr, int nat)
{
    fatalif(lnr >= MAXLAND, "infolevel: bad lnr");
    if (lnr < 0 || nat < 0 || nat >= MAXNATIONS) return 0;
    uint32_t v = land[lnr].knows[nat];
    if (v) v |= il_known;
    return v;
}
