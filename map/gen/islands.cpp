/*
 * Turns some open sea provinces into islands. extraislands picks sea provinces by chance, skips
 * those with a land neighbour, and calls raisemidland over and over, counting dry and wet pixels
 * again after each pass, until the dry part has caught up. Both change the shared height grid rmh
 * in place and find a province's pixels through rmbox and rmowner, so those and the neighbour
 * lists must be filled in first.
 */
#include "map/gen/islands.h"

#include "map/gen/grid.h"
#include "map/gen/rmstate.h"
#include "map/graph/graph.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

int rmextraislands = 0;

int extraislands(int progress)
{
    dbg(" Extra Islands %d%%\n", rmextraislands);
    if (rmextraislands < 1) return 0;
    int count = 0;
    for (int i = 1; i <= highestland; i++) {
        if (!(landmap[i].terrain & tmask(tb_sea))) continue;
        if (rnd(100) >= rmextraislands) continue;
        checkkillfile();
        rmprogress(progress, 100 * i / highestland, "Extra Islands");
        const int e = randnbor(i, 0, 1);
        if (e > 0) {
            dbg("  Islands lnr %d has land nbor %d\n", i, e);
            continue;
        }
        dbg("Create Extra Islands on lnr %d\n", i);
        int land = 0, sea = 0;
        countlandsea(i, &land, &sea);
        dbg("  Islands: dry land: ls%d - ss%d\n", land, sea);
        int steps = 0;
        // Up by 10, then back by 2.5: the coarse steps pass the halfway point quickly and the fine
        // ones trim the overshoot. The two loops share the 200 steps, so after 190 raises at most
        // 10 lowerings are left.
        while (sea > land && steps < 200) {
            steps++;
            rmprogress(progress, 100 * i / highestland, "Extra Islands");
            dbg("  Islands: [raise] dry land %d: ls%d - ss%d\n", i, land, sea);
            raisemidland(i, 10, progress);
            countlandsea(i, &land, &sea);
        }
        while (sea < land && steps < 200) {
            steps++;
            rmprogress(progress, 100 * i / highestland, "Extra Islands");
            dbg("  Islands: [lower] dry land %d: ls%d - ss%d\n", i, land, sea);
            raisemidland(i, -2.5f, progress);
            countlandsea(i, &land, &sea);
        }
        // The province becomes land even when the steps ran out first.
        landmap[i].terrain &= ~(tmask(tb_sea) | tmask(tb_deepsea));
        count++;
    }
    return count;
}

// The change fades towards the border, so an island slopes down to the water around it. With a
// mindist of 50, c is 40: an amount of 10 adds 2.5 at distance 10 and the full 10 from 40 on. A
// negative amount lowers the same shape.
void raisemidland(int p, float amount, int progress)
{
    if (p < 1) return;
    const float c = 0.8f * rm.mindist;
    dbg("  Islands: raisemidland %d %f (bord %f)\n", p, amount, c);
    const rmboxrec &b = rmbox[p];
    bool first = true;
    int prev = 0;
    auto raise = [&](int x, int y, int dist) {
        x = x < 0 ? 0 : (x >= rm.w ? rm.w - 1 : x);
        y = y < 0 ? 0 : (y >= rm.h ? rm.h - 1 : y);
        const float f = static_cast<float>(dist) >= c ? amount : amount * static_cast<float>(dist) / c;
        rmh[rmidx(x, y)] += f;
    };
    for (int y = b.y0; y <= b.y1; y++) {
        checkkillfile();
        rmprogress(progress, -1, "");
        for (int x = b.x0; x <= b.x1; x += 2) {
            if (rmowner[rmidx(x, y)] != p) continue;
            const int m = borderdist(p, x + 1, y);
            const int o = first ? borderdist(p, x, y) : (m + prev) / 2;
            first = false;
            prev = m;
            raise(x + 1, y, m);
            raise(x, y, o);
        }
    }
}
