/*
 * Gathers a province's passable neighbours into a list and draws one.
 */
#include "events/nbors.h"

#include "runtime/exit.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

int randpassnbor(int lnr)
{
    if (lnr <= 0)
        return -1;
    fatalif(lnr >= MAXLAND, "randpassnbor: bad lnr");
    const landmaprec &m = landmap[lnr];
    int open[MAXNBR];
    int n = 0;
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++)
        if (!(m.nbrflag[i] & bf_impassable))
            open[n++] = m.nbr[i];
    // Leaves before the draw, so a province without open borders uses no random number.
    if (n == 0)
        return -1;
    return open[rndn(n)];
}
