/*
 * Answers geography questions from a province's terrain mask and its neighbour list. Each list
 * scan ends at the first entry below 1, and a neighbour's terrain is read only after its number is
 * checked against the table. Border flags sit at the same index as the neighbour they belong to.
 */
#include "world/provinces/provquery.h"

#include "world/provinces/plane.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/game/settings.h"
#include "runtime/exit.h"

namespace {

bool inmap(int lnr)
{
    return lnr >= 0 && lnr < MAXLAND;
}

} // namespace

int iscoastal(int lnr)
{
    if (!inmap(lnr) || issea(lnr)) return 0;
    if (landmap[lnr].terrain & tmask(tb_coastal)) return 1;
    const landmaprec &m = landmap[lnr];
    for (int i = 0; i < MAXNBR && m.nbr[i] >= 1; i++) {
        const int c = m.nbr[i];
        // A sea behind cliffs no army can cross does not make a coast.
        if (c < MAXLAND && !(m.nbrflag[i] & bf_impassable) && issea(c)) return 1;
    }
    return 0;
}

int isisland(int lnr)
{
    if (!inmap(lnr) || issea(lnr)) return 0;
    if (lnr == 0) return 1;
    const landmaprec &m = landmap[lnr];
    for (int i = 0; i < MAXNBR && m.nbr[i] >= 1; i++) {
        const int c = m.nbr[i];
        if (c >= MAXLAND) continue;
        // Sea neighbours and impassable borders are passed over, so a province shut in by cliffs
        // counts as an island even without any sea.
        if (!issea(c) && !(m.nbrflag[i] & bf_impassable)) return 0;
    }
    return 1;
}

int isneighbour(int a, int b)
{
    if (a < 1 || b < 1 || a >= MAXLAND || b >= MAXLAND) return 0;
    const landmaprec &m = landmap[a];
    for (int i = 0; i < MAXNBR && m.nbr[i] >= 1; i++)
        if (m.nbr[i] == b) return 1;
    return 0;
}

// The parameter hides the global plane table inside this function.
int nbronplane(int lnr, int plane)
{
    if (!inmap(lnr)) return 0;
    const landmaprec &m = landmap[lnr];
    for (int i = 0; i < MAXNBR && m.nbr[i] >= 1; i++)
        if (plane == -1 || land2plane(m.nbr[i]) == plane) return m.nbr[i];
    return 0;
}

int nbrwithterrain(int lnr, uint64_t mask)
{
    if (!inmap(lnr)) return -1;
    const landmaprec &m = landmap[lnr];
    for (int i = 0; i < MAXNBR && m.nbr[i] >= 1; i++) {
        const int c = m.nbr[i];
        // All bits of mask must be present; a mask of 0 accepts the first neighbour in the table.
        if (c < MAXLAND && (landmap[c].terrain & mask) == mask) return c;
    }
    return -1;
}

uint64_t knownterrain(int nation, int lnr)
{
    if (lnr < 0)
        return 0;
    fatalif(lnr >= MAXLAND, "knownterrain: bad lnr");
    fatalif(nation < 0 || nation >= LANDNATIONS, "knownterrain: bad nation");
    const uint64_t t = landmap[lnr].terrain;
    if (nation < 5 || !settings.hiddenmap)
        return t;
    // The cast reads the mark as signed, so a stored 255 becomes -1 and counts as unexplored.
    if (static_cast<int8_t>(land[lnr].knows[nation]) > 0)
        return t;
    // What lies under water or under the earth shows on the map's picture
    // from afar; the rest stays a blank until the nation has been there.
    constexpr uint64_t seen = tmask(tb_sea) | tmask(tb_cave) | tmask(tb_cavewall) | tmask(tb_cavelook) | tmask(60);
    // An unexplored forest loses its forest bit here, while an unexplored sea keeps its sea bit.
    return (t & seen) | tmask(32);
}
