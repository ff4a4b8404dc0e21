// A large world for the turn screen's benchmarks: 1500 provinces on one
// plane (50 x 30 of 40 x 30 pixels, each linked to its four neighbours),
// 40 nations sharing them, and 20000 commanders spread over the nations'
// provinces, 30 of them at the playing nation's home.
#pragma once

#include <cstdio>
#include <cstring>

#include "map/picture/bigmap.h"
#include "map/view/mapview.h"
#include "runtime/heap.h"
#include "world/nations/kingdom.h"
#include "world/nations/nation.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/monster.h"
#include "world/tables/reset.h"
#include "world/tables/worldrecs.h"
#include "world/units/unit.h"

namespace turnworld {

constexpr int COLS = 50, ROWS = 30, CW = 40, CH = 30;
constexpr int PROVS = COLS * ROWS;
constexpr int NATIONS = 40, FIRSTNATION = 5;
constexpr int COMMANDERS = 20000;
constexpr int PLAYER = FIRSTNATION;
// Row 15, column 25 counted from zero, which makes province 776.
constexpr int HOME = 1 + 15 * COLS + 25;  // the middle of the map

// Deals provinces out in turn: 1 goes to nation 5, 40 to nation 44, 41 to nation 5 again.
inline int ownerof(int n) { return FIRSTNATION + (n - 1) % NATIONS; }

// Without picture, rgba stays null from the memset and only the border map is filled.
inline void make(bool picture)
{
    clearworld(1);
    // Flushed before the memset, which wipes the buffer pointers held in the records.
    FlushBigMapCache();
    for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
    const int w = COLS * CW, h = ROWS * CH;
    bigmaprec &b = bigmap[0];
    b.width = b.borderw = w, b.height = b.borderh = h;
    b.border = static_cast<int16_t *>(mymalloc(static_cast<long long>(w) * h * 2));
    if (picture) b.rgba = static_cast<uint8_t *>(mymalloc(static_cast<long long>(w) * h * 4));
    b.imagepath[0] = 'x';
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The integer divisions pick the cell: pixel (85, 65) is column 2, row 2, so 1 + 2 *
            // 50 + 2 = province 103.
            const int n = 1 + y / CH * COLS + x / CW;
            b.border[static_cast<size_t>(y) * w + x] = static_cast<int16_t>(n);
            if (!picture) continue;
            uint8_t *px = b.rgba + (static_cast<size_t>(y) * w + x) * 4;
            px[0] = static_cast<uint8_t>(70 + n * 37 % 80), px[1] = static_cast<uint8_t>(100 + n * 53 % 90);
            px[2] = static_cast<uint8_t>(50 + n * 29 % 50), px[3] = 255;
        }
    highestplane = 0, activeplane = 0;
    plane[0].first = 1, plane[0].last = PROVS;
    highestland = PROVS;
    for (int n = 1; n <= PROVS; n++) {
        const int c = (n - 1) % COLS, r = (n - 1) / COLS;
        landmap[n].x = static_cast<int16_t>(c * CW + CW / 2);
        landmap[n].y = static_cast<int16_t>(r * CH + CH / 2);
        std::snprintf(land[n].name, sizeof land[n].name, "Holm %d", n);
        land[n].owner = land[n].fortowner = static_cast<int16_t>(ownerof(n));
        land[n].population = static_cast<int16_t>(200 + n % 900);
        land[n].knows[PLAYER] = 1;
        int k = 0;
        // Links are packed from slot 0, so an edge province has fewer: province 1 links only to 2
        // and 51. Each pair is linked from both ends.
        auto link = [&](int m) { landmap[n].nbr[k++] = static_cast<int16_t>(m); };
        if (c > 0) link(n - 1);
        if (c < COLS - 1) link(n + 1);
        if (r > 0) link(n - COLS);
        if (r < ROWS - 1) link(n + COLS);
    }
    // Dealing in turn gave province 776 to nation 20, so this has to follow the loop.
    land[HOME].owner = land[HOME].fortowner = PLAYER;
    land[HOME].fortnr = 1, land[HOME].lab = 1, land[HOME].walls = 10;
    for (int k = FIRSTNATION; k < FIRSTNATION + NATIONS; k++) {
        kingdom[k].nationnr = static_cast<int16_t>(k);
        kingdom[k].controller = k == PLAYER ? 1 : 2;
        kingdom[k].god = -1;
        kingdom[k].capital = -1;
        kingdom[k].gold = 500;
        // 37, 61 and 83 share no factor with 100, so no two of the 40 nations get the same value
        // in a channel.
        nation[k].colours[0] = (k * 37 % 100) / 100.0f;
        nation[k].colours[1] = (k * 61 % 100) / 100.0f;
        nation[k].colours[2] = (k * 83 % 100) / 100.0f;
    }
    kingdom[PLAYER].capital = HOME;
    kingdom[PLAYER].kint1 = 0x4 | 0x8 | 0x10 | 0x100 | 0x400;  // flags, armies, arrows, forts, names
    // Every commander walks 14 points a month.
    setmonstats(1, monstats{});
    // Commander c leads unit c, so one index serves both tables.
    for (int c = 0; c < COMMANDERS; c++) {
        const int u = c;
        clearunit(u);
        // 7919 shares no factor with 1500, so any 1500 consecutive commanders past the first 30
        // cover every province once; c = 30 lands in 571.
        const int lnr = c < 30 ? HOME : 1 + (c * 7919) % PROVS;
        unit[u].mnr = 1, unit[u].hp = 10, unit[u].lnr = static_cast<int16_t>(lnr);
        // Reads the province's owner, so the land must be dealt out first.
        unit[u].owner = static_cast<int16_t>(c < 30 ? PLAYER : land[lnr].owner);
        unit[u].master = -1, unit[u].squad = -1;
        clearcom(c);
        // The link is set both ways, after clearunit and clearcom have reset the two records.
        com[c].unr = u, unit[u].cnr = c;
        std::snprintf(com[c].name, sizeof com[c].name, "Captain %d", c);
        for (int s = 0; s < COMSQUADS; s++) com[c].squad[s] = -1;
        highestcom = c, highestunit = u;
    }
    // Comes last, once the land and units have been written directly into their tables.
    clearinfocache();
}

inline void unmake()
{
    // Same order as in make: the flush runs while the map records still hold their pointers.
    clearworld(1);
    FlushBigMapCache();
    for (auto &b : bigmap) std::memset(&b, 0, sizeof b);
}

}  // namespace turnworld
