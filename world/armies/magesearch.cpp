/*
 * Compares commanders' path levels, taken from gm, with what a province has been searched to, or
 * with each other to find the strongest mage. Both functions only read the world tables, and a
 * commander slot without a valid unit is passed over or answers 0.
 */
#include "world/armies/magesearch.h"

#include <algorithm>

#include "runtime/exit.h"
#include "world/armies/commagic.h"
#include "world/provinces/land.h"
#include "world/units/unit.h"
#include "world/units/unitcount.h"

namespace {

// Searching finds sites only up to this level.
constexpr int SEARCHCAP = 4;

}  // namespace

int cansearch(int cnr, int lnr)
{
    if (cnr < 0 || lnr < 1 || lnr >= MAXLAND) return 0;
    fatalif(cnr >= MAXCOMS, "cansearch: bad cnr");
    const int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS) return 0;
    const int n = unit[u].owner;
    if (n < 0 || n >= LANDNATIONS) return 0;
    // The sites of a home province are known from the start.
    if (capitalnation2(lnr) >= 0) return 0;
    for (int p = 0; p < 10; p++) {
        // A level of 6 counts as 4: it still gives 1 where the nation has searched to 3, but
        // nothing where it has reached 4.
        const int lvl = std::min(gm(cnr, p), SEARCHCAP);
        if (lvl > land[lnr].searched[n][p]) return 1;
    }
    return 0;
}

int bestmage(int nation, int lnr, int path)
{
    int best = -1, bestlvl = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0 || unit[u].owner != nation) continue;
        if (lnr != -1 && unit[u].lnr != lnr) continue;
        if (!haspaths(c)) continue;
        const int lvl = gm(c, path);
        if (lvl > bestlvl) {
            best = c;
            bestlvl = lvl;
        }
    }
    return best;
}
