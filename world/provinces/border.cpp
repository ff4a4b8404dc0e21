#include "world/provinces/border.h"

#include "runtime/exit.h"
#include "world/provinces/land.h"

namespace {

// Position of b in a's neighbour list, -1 when absent. The list ends at its
// first entry of 0 or less.
int nbrslot(int a, int b)
{
    const landmaprec &m = landmap[a];
    for (int i = 0; i < MAXNBR; i++) {
        if (m.nbr[i] <= 0) break;
        if (m.nbr[i] == b) return i;
    }
    return -1;
}

// Finds both sides of the link; answers 0 when one is missing.
int bothsides(int a, int b, int &ia, int &ib, const char *msg)
{
    fatalif(a >= MAXLAND || b >= MAXLAND, msg);
    if (a < 1 || b < 1 || a >= MAXLAND || b >= MAXLAND) return 0;
    ia = nbrslot(a, b);
    ib = nbrslot(b, a);
    return ia >= 0 && ib >= 0;
}

}  // namespace

int setborderflag(int a, int b, int flag)
{
    int ia = -1, ib = -1;
    if (!bothsides(a, b, ia, ib, "setborderflag: bad lnr")) return 0;
    landmap[a].nbrflag[ia] = static_cast<int16_t>(landmap[a].nbrflag[ia] | flag);
    landmap[b].nbrflag[ib] = static_cast<int16_t>(landmap[b].nbrflag[ib] | flag);
    return 1;
}

int clearborderflag(int a, int b, int flag)
{
    int ia = -1, ib = -1;
    if (!bothsides(a, b, ia, ib, "clearborderflag: bad lnr")) return 0;
    landmap[a].nbrflag[ia] = static_cast<int16_t>(landmap[a].nbrflag[ia] & ~flag);
    landmap[b].nbrflag[ib] = static_cast<int16_t>(landmap[b].nbrflag[ib] & ~flag);
    return 1;
}
