#include "world/provinces/plane.h"

#include <cstring>

#include "runtime/rowfill.h"
#include "world/orders/comsel.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

std::array<planerec, MAXPLANES> plane;
int highestplane = 0;
int activeplane = 0;
int demiplane = -1;
int ucplane = -1;
int voidplane = -1;

int land2plane(int lnr)
{
    if (lnr < 1 || lnr >= MAXLAND)
        return -1;
    int top = highestplane < MAXPLANES ? highestplane : MAXPLANES - 1;
    for (int p = 0; p <= top; p++)
        if (lnr >= plane[p].first && lnr <= plane[p].last)
            return p;
    return -1;
}

// The non-zero defaults of a province's game state.
static void landdefaults(landrec &l)
{
    l.owner = 0;
    l.fortowner = 0;
    l.domnation = -1;
    l.popnr = -1;
    l.lval3 = 0;
    // A cleared province has no scales worked out yet; a zero here would
    // read as a cached scale of 0 until the next full cache clear.
    for (auto &c : l.scalecache)
        c = SCALESTALE;
}

static void landmapdefaults(landmaprec &m)
{
    for (int i = 0; i < 3; i++) {
        m.groundcol[i] = -1;
        m.rockcol[i] = -1;
        m.fogcol[i] = -1;
    }
    m.gate = 0;
    m.teamstart = -1;
}

void clearland(int lnr)
{
    if (lnr < 0)
        return;
    fatalif(lnr >= MAXLAND, "clearland: bad lnr");
    memset(&land[lnr], 0, sizeof(landrec));
    memset(&landmap[lnr], 0, sizeof(landmaprec));
    landdefaults(land[lnr]);
    landmapdefaults(landmap[lnr]);
}

void clearlands(int flag)
{
    // Every province's game state reads alike after a reset, so the table
    // is laid out rather than written.
    landrec fresh;
    memset(&fresh, 0, sizeof fresh);
    landdefaults(fresh);
    const bool laid = fillrows(land.data(), MAXLAND, &fresh, sizeof fresh);
    if (!laid)
        memset(land.data(), 0, sizeof(land));
    if (flag == 1)
        memset(landmap.data(), 0, sizeof(landmap));
    for (int i = 0; i < MAXLAND; i++) {
        if (!laid)
            landdefaults(land[i]);
        // A map kept for the next game keeps its links, terrain and markers,
        // but the gates, team starts and battleground colours belong to the
        // game that is being dropped: the next game's set-up gives them
        // anew.
        landmapdefaults(landmap[i]);
    }
    if (flag != 0) {
        highestland = -1;
        memset(plane.data(), 0, sizeof(plane));
        highestplane = 0;
        activeplane = 0;
        plane[0].first = 1;
        plane[0].last = 0;
        demiplane = -1;
        ucplane = -1;
        voidplane = -1;
        // The map view's own plane choice belongs to the map view, which
        // falls back to plane 0 when its plane is gone.
    }
    clearcomsel();
}

int sameplane(int a, int b)
{
    return land2plane(a) == land2plane(b) ? 1 : 0;
}

int planelands(int p)
{
    if (p < 0 || p > highestplane || p >= MAXPLANES)
        return 0;
    const int n = plane[p].last - plane[p].first + 1;
    return n > 0 ? n : 0;
}

int planeexplored(int nation, int p)
{
    if (nation < 0 || p < 0 || p > highestplane || p >= MAXPLANES)
        return 0;
    fatalif(nation >= LANDNATIONS, "planeexplored: bad nation");
    const int first = plane[p].first < 1 ? 1 : plane[p].first;
    const int last = plane[p].last < MAXLAND ? plane[p].last : MAXLAND - 1;
    for (int l = first; l <= last; l++)
        if (static_cast<int8_t>(land[l].knows[nation]) > 0)
            return 1;
    return 0;
}

void updatecaveplane(int p)
{
    if (p < 0)
        return;
    fatalif(p >= MAXPLANES, "updatecaveplane: bad plane");
    const uint64_t cavebits = tmask(tb_cave) | tmask(tb_cavewall);
    int caves = 0, open = 0;
    const int first = plane[p].first < 1 ? 1 : plane[p].first;
    const int last = plane[p].last < MAXLAND ? plane[p].last : MAXLAND - 1;
    for (int l = first; l <= last; l++) {
        if (landmap[l].terrain & cavebits)
            caves++;
        else
            open++;
    }
    plane[p].pflags &= ~pf_caveplane;
    if (caves > 0 && open == 0)
        plane[p].pflags |= pf_caveplane;
}

int nbrflags(int a, int b)
{
    if (a < 0 || b < 0)
        return 0;
    fatalif(a >= MAXLAND, "nbrflags: bad lnr");
    const landmaprec &m = landmap[a];
    // The list ends at its first entry 0 or less; flags past it are stale.
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++)
        if (m.nbr[i] == b)
            return m.nbrflag[i];
    return 0;
}

int gateneighbour(int lnr, int n)
{
    if (lnr < 0 || n < 0)
        return -1;
    fatalif(lnr >= MAXLAND, "gateneighbour: bad lnr");
    const int home = land2plane(lnr);
    int found = 0;
    for (int i = 0; i < MAXNBR; i++) {
        const int c = landmap[lnr].nbr[i];
        if (c < 1)
            break;
        if (c >= MAXLAND || land2plane(c) == home)
            continue;
        if (found++ == n)
            return c;
    }
    return -1;
}

// Special places that lie beneath the earth or outside the sky.
static bool specialunder(int place)
{
    return (place >= -14 && place <= -11) || place == -25;
}

static uint64_t terrainof(int lnr)
{
    return landmap[lnr].terrain;
}

int isvoid(int place)
{
    if (place == -11)
        return 1;
    if (place < 1 || place >= MAXLAND || land2plane(place) < 0)
        return 0;
    return (terrainof(place) & tmask(tb_void)) ? 1 : 0;
}

int isunderground(int place)
{
    if (specialunder(place))
        return 1;
    if (place < 1 || place >= MAXLAND)
        return 0;
    int p = land2plane(place);
    if (p >= 0 && (plane[p].pflags & 0x100))
        return 1;
    // Caves are bit 12 of the shared terrain codes; older map data marks
    // them with bit 40, which means nothing else, so both count.
    return (terrainof(place) & (tmask(tb_cave) | tmask(40))) ? 1 : 0;
}

int issurface(int place)
{
    return isunderground(place) ? 0 : 1;
}
