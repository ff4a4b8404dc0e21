/*
 * Measures a connected area with a recursive flood fill and caches the size for the province asked
 * about only. contsize clears the visited marks, turns the start's terrain into conditions and
 * hands them to ContSize2, which carries the running count through its calls.
 */
#include "world/provinces/contsize.h"

#include <cstdint>

#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

namespace {

// Size of each province's connected area per mode, 0 while not measured.
int16_t contcache[2][MAXLAND];
// Shared by a whole fill; ContSize2 does not clear it, so its outside caller must.
uint8_t visited[MAXLAND];

}  // namespace

void clearcontsize()
{
    for (auto &c : contcache)
        for (int16_t &v : c) v = 0;
}

int ContSize2(int p, int count, uint64_t must, uint64_t mustnot, int borderbits, int vpmask)
{
    fatalif(p < 1, "ContSize2, bad lnr");
    fatalif(p >= MAXLAND, "ContSize2, bad lnr");
    if (visited[p]) return count;
    const uint64_t t = landmap[p].terrain;
    if ((t & must) != must || (t & mustnot) || ((land[p].lval3 & 7) & vpmask)) return count;
    visited[p] = 1;
    count++;
    for (int i = 0; i < MAXNBR && landmap[p].nbr[i] > 0; i++) {
        const int n = landmap[p].nbr[i];
        if (n >= MAXLAND || (landmap[p].nbrflag[i] & borderbits) || visited[n]) continue;
        count = ContSize2(n, count, must, mustnot, borderbits, vpmask);
    }
    return count;
}

int contsize(int lnr, int mode, int vp)
{
    if (lnr < 1) return 0;
    fatalif(lnr >= MAXLAND, "contsize: bad lnr");
    int16_t &c = contcache[mode == 1 ? 1 : 0][lnr];
    // A size of 0, as when the start itself is refused, is measured again on each call.
    if (c > 0) return c;
    for (uint8_t &v : visited) v = 0;
    const uint64_t sea = landmap[lnr].terrain & tmask(tb_sea);
    const uint64_t mustnot = sea ? 0 : tmask(tb_sea);
    const int borderbits = mode == 1 ? bf_impassable : (bf_pass | bf_river | bf_impassable);
    c = static_cast<int16_t>(ContSize2(lnr, 0, sea, mustnot, borderbits, vp == 0 ? 7 : 0));
    return c;
}
