#include "world/game/endstats.h"

#include <cstring>

#include "runtime/rowfill.h"
#include "world/nations/kingdom.h"

// Zero at load but for the turn count, which is marked here: written out in
// full, the 6 MB of zeros sat in the program file and were copied on the
// first reset.
endstatsrec endstats;

namespace {

void marknoturns() { endstats.turns = -1; }
const int endstats_ready = (marknoturns(), 1);

}  // namespace

void clearendstats()
{
    zerorows(&endstats, sizeof endstats);
    marknoturns();
}

// What a nation may see of another's graphs is kept in its kingdom's three
// per-nation tables; nothing past the recorded turns is there to be seen.
int graphturn(int a, int b, int kind)
{
    if (a < 5 || b < 5 || a >= MAXNATIONS || b >= MAXNATIONS)
        return -1;
    const kingdomrec &k = kingdom[a];
    int t;
    if (kind == 0)
        t = k.ntab1[b];
    else if (kind == 1)
        t = k.ntab2[b];
    else if (kind == 2)
        t = k.ntab3[b];
    else {
        t = k.ntab1[b];
        if (k.ntab2[b] > t)
            t = k.ntab2[b];
        if (k.ntab3[b] > t)
            t = k.ntab3[b];
    }
    if (t > endstats.turns)
        t = endstats.turns;
    return t;
}
