#include "ai/nearland.h"

#include "runtime/exit.h"
#include "runtime/rng.h"
#include "world/armies/moveflags.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/units/unit.h"

// Home of least behaviour until the computer players' own wandering lands:
// one step at a time among the neighbours the army could enter.
int randnearland(int lnr, int steps, int cnr)
{
    fatalif(cnr >= MAXCOMS, "randnearland: bad cnr");
    if (lnr < 1 || lnr >= MAXLAND || cnr < 0 || com[cnr].unr < 0) return lnr;
    const int32_t flags = armymove(cnr);
    int at = lnr;
    for (int s = 0; s < steps; s++) {
        if (s > 0 && rndn(100) >= 50) break;
        int options[MAXNBR];
        int n = 0;
        for (int i = 0; i < MAXNBR; i++) {
            const int nb = landmap[at].nbr[i];
            if (nb <= 0) break;
            if (nb < MAXLAND && canstep(at, nb, flags)) options[n++] = nb;
        }
        if (n == 0) break;
        at = options[rndn(n)];
    }
    return at;
}
