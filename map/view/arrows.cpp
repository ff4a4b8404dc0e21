/*
 * Turns one nation's commander orders into a table of arrows for the map. dirtyarrows marks the
 * table stale, and calcmovearrows then empties it and rebuilds it by walking the commanders. Moves
 * and rituals go through addpatharrow, which splits routes between planes at the gateways, and end
 * in addarrow, which merges equal arrows.
 */
#include "map/view/arrows.h"

#include <algorithm>

#include "runtime/log.h"
#include "world/armies/comlinks.h"
#include "world/game/settings.h"
#include "world/nations/kingdom.h"
#include "world/provinces/land.h"
#include "world/provinces/pathfind.h"
#include "world/provinces/plane.h"
#include "world/tables/spell.h"
#include "world/units/unit.h"
#include "world/units/unitindex.h"

arrowtable arrows;

namespace {

constexpr int mm_arrows = 0x10;
constexpr int mm_rituals = 0x10000;

bool inland(int lnr) { return lnr >= 1 && lnr <= 1989; }

// Rituals that reach far but draw no line: they strike no province of
// their own choosing.
bool drawsritualline(int snr)
{
    if (snr < 0 || snr > 7999 || snr >= MAXSPELLS) return false;
    const int e = spell[snr].effect;
    return e > 10000 && e != 10030 && e != 10152 && e != 10156;
}

}  // namespace

void dirtyarrows() { arrows.dirty = 1; }

int addarrow(int kind, int a, int b, int w, int s)
{
    for (int i = 0; i <= arrows.highest; i++) {
        arrowrec &r = arrows.a[i];
        // The stamp is part of the match, so orders with different stamps stay separate arrows.
        // Armies of 30 and 45 with the same ends, kind and stamp become one arrow of weight 75.
        if (r.from == a && r.to == b && r.kind == kind && r.stamp == s) {
            // The sum is made in int and capped before the cast, so 31990 + 50 stores 32000
            // instead of wrapping.
            r.weight = static_cast<int16_t>(std::min(r.weight + w, 32000));
            return i;
        }
    }
    if (arrows.highest + 1 >= MAXARROWS) {
        mess("*** out of movearrows\n");
        return -1;
    }
    arrowrec &r = arrows.a[++arrows.highest];
    r.from = static_cast<int16_t>(a), r.to = static_cast<int16_t>(b);
    r.weight = static_cast<int16_t>(std::clamp(w, 0, 32000));
    r.kind = static_cast<int16_t>(kind);
    r.stamp = s;
    return arrows.highest;
}

int addpatharrow(int kind, int a, int b, int w, int s)
{
    const int pa = land2plane(a), pb = land2plane(b);
    if (pa < 0 || pb < 0) return -1;
    if (pa != pb) {
        int g1 = 0, g2 = 0;
        const int ok = findgatesonpath(arrows.viewer, a, b, &g1, &g2);
        mess("gatesonpath %d->%d = %d (%d %d)\n", a, b, ok, g1, g2);
        // Without a known road through the gateways nothing is drawn.
        if (!ok || g1 < 1 || g2 < 1) return -1;
        addarrow(kind, a, -g1, w, s);
        return addarrow(kind, -g2, b, w, s);
    }
    // A move within one plane enters only when that plane is active, so the table depends on the
    // active plane at build time.
    if (pa != activeplane) return -1;
    return addarrow(kind, a, b, w, s);
}

void calcmovearrows(int n, int force)
{
    if (!arrows.dirty && !force) return;
    if (n < 0 || n >= MAXNATIONS) return;
    const int mm = kingdom[n].kint1;
    mess("calcmovearrows (mm 0x%x)\n", mm);
    arrows.highest = -1;
    // Must be set before the walk, since addpatharrow passes the viewer to findgatesonpath.
    arrows.viewer = n;
    // Nobody moves while the arrows are read: the units' place index holds.
    const unitindexhold hold;
    for (int c = 0; c <= highestcom; c++) {
        const comrec &k = com[c];
        if (k.unr < 0 || k.unr >= MAXUNITS) continue;
        const unitrec &u = unit[k.unr];
        if (u.hp <= 0 || u.owner != n || !inland(u.lnr)) continue;
        const int o = k.hostorder, d = k.orderarg[0], d2 = k.orderarg[1];
        if ((mm & mm_arrows) && (o == 1 || o == 2 || o == 46 || o == 65 || o == 68) && inland(d)) {
            const int kind = o == 2 ? arrow_sneak : o == 65 ? arrow_raid : arrow_move;
            addpatharrow(kind, u.lnr, d, comunits_total(c), k.movearrow);
            if (inland(d2)) addpatharrow(o == 2 ? arrow_sneakleg : arrow_leg, d, d2, comunits_total(c), k.movearrow);
        }
        if ((mm & mm_rituals) && (o == 9 || o == 60)) {
            // Here orderarg[0] is the spell and orderarg[2] the target, while for moves
            // orderarg[0] is the destination. The continues below end this commander's pass, so a
            // block added after this one could be skipped.
            const int t = k.orderarg[2], s = k.orderarg[0];
            if (t < 1 || t > highestland || t == u.lnr || !sameplane(t, u.lnr)) continue;
            if (!drawsritualline(s)) continue;
            const int path = spell[s].path[0];
            // With the colour setting on, path 3 gives kind 13; a negative path gives kind 5.
            const int kind = settings.mapcolrit && path >= 0 ? arrow_ritualpath + path : arrow_ritual;
            addpatharrow(kind, u.lnr, t, 1, k.movearrow);
        }
    }
    arrows.dirty = 0;
}
