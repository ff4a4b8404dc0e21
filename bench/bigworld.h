// The large world of the world-map benchmarks: one plane of 5400 x 3600
// pixels cut into 1500 provinces of 108 x 120 pixels, each a colour of its
// own, as the map pictures benchmark makes them. dressbigworld adds what a
// player sees in a late game: twelve nations holding the land, forts,
// temples, laboratories, known sites, dominion and names everywhere.
#pragma once

#include <cstdio>
#include <cstring>

#include "map/border/borderimg.h"
#include "map/picture/bigmap.h"
#include "runtime/heap.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

namespace bigmapworld {

constexpr int MW = 5400, MH = 3600, PW = 108, PH = 120, COLS = MW / PW, PROVS = 1500;
constexpr int VIEWER = 6;

inline void bigworld()
{
    clearworld(1);
    FlushBigMapCache();
    for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
    bigmaprec &b = bigmap[0];
    b.width = b.borderw = MW, b.height = b.borderh = MH;
    b.rgba = static_cast<uint8_t *>(mymalloc(static_cast<long long>(MW) * MH * 4));
    b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(MW) * MH * 2));
    b.imagepath[0] = 'x';
    for (int y = 0; y < MH; y++)
        for (int x = 0; x < MW; x++) {
            const int n = (y / PH) * COLS + x / PW + 1;
            uint8_t *p = b.rgba + (static_cast<size_t>(y) * MW + x) * 4;
            p[0] = static_cast<uint8_t>(n * 7), p[1] = static_cast<uint8_t>(n * 13), p[2] = 90, p[3] = 255;
            b.border[static_cast<size_t>(y) * MW + x] = static_cast<int16_t>(n);
        }
    highestland = PROVS;
    plane[0].first = 1, plane[0].last = PROVS;
    activeplane = 0, highestplane = 0;
    for (int n = 1; n <= PROVS; n++) {
        landmap[n].x = static_cast<int16_t>(((n - 1) % COLS) * PW + PW / 2);
        landmap[n].y = static_cast<int16_t>(((n - 1) / COLS) * PH + PH / 2);
        land[n].domnation = static_cast<int16_t>(n % 3 ? 6 : 9);
        land[n].domstr = 3;
    }
    const uint8_t col[4] = {255, 242, 160, 25};
    std::memcpy(gameinfo.planedomcol[0], col, 4);
    kingdom[VIEWER].nationnr = VIEWER;
}

// Every province held by one of twelve nations (the viewer holds every
// third), most with a fort, one in four a temple, one in six a laboratory,
// one in three a known site; four candles of dominion and a name each.
inline void dressbigworld(int firstsite, int sites)
{
    for (int n = 1; n <= PROVS; n++) {
        landrec &L = land[n];
        const int owner = n % 3 == 0 ? VIEWER : 5 + n % 12;
        L.owner = L.fortowner = static_cast<int16_t>(owner);
        L.fortnr = static_cast<int8_t>(n % 5 ? 1 + n % 4 : 0);
        L.temple = n % 4 == 0;
        L.lab = n % 6 == 0;
        if (sites > 0 && n % 3 == 1) {
            L.sites[0] = static_cast<int16_t>(firstsite + n % sites);
            L.siteknown[VIEWER][0] = 1;
        }
        L.domnation = static_cast<int16_t>(n % 2 ? VIEWER : 9);
        L.domstr = 4;
        L.knows[VIEWER] = 1;
        std::snprintf(L.name, sizeof L.name, "Holm %d", n);
    }
    for (int k = 5; k < 17; k++) kingdom[k].nationnr = static_cast<int16_t>(k);
    clearinfocache();
}

// Commanders of the viewer, one in a province after another, each with a
// move order to the province seven further on and a look of its own among
// fifty arrow stamps; each a unit of type mnr.
inline void bigcommanders(int coms, int mnr)
{
    for (int c = 0; c < coms; c++) {
        unit[c] = unitrec{};
        unit[c].hp = 10, unit[c].owner = VIEWER, unit[c].master = -1, unit[c].squad = -1;
        unit[c].mnr = static_cast<int16_t>(mnr);
        unit[c].cnr = c;
        unit[c].lnr = static_cast<int16_t>(c % PROVS + 1);
        com[c].unr = c;
        for (int &s : com[c].squad) s = -1;
        com[c].hostorder = 1;
        com[c].orderarg[0] = (c * 7) % PROVS + 1;
        com[c].orderarg[1] = 0;
        com[c].movearrow = c % 50;
    }
    highestunit = highestcom = coms - 1;
    unitsmoved();
}

}  // namespace bigmapworld
