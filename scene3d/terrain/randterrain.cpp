/*
 * Fills the terrain grid with a random landscape in passes that overwrite one another.
 * randomterrain makes a new grid, createrandomterrain lays a base kind and grows blobs of other
 * kinds over it, planttrees rolls each cell once to turn field kinds into single objects, and the
 * battlefield is then reset to the base. The passes share terr.tile and read the elevations and
 * sea level, so those must be set first. The order of the random draws shapes the map, so an added
 * or moved draw changes what follows.
 */
#include "scene3d/terrain/randterrain.h"

#include <algorithm>

#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/terrain/groundcolor.h"
#include "scene3d/terrain/terrgrid.h"
#include "runtime/exit.h"

namespace {

// Does no bounds check: callers loop within the grid or ask ingrid first.
int16_t &tileat(int x, int y)
{
    return terr.tile[static_cast<long>(x) + static_cast<long>(y) * terr.tw];
}

bool ingrid(int x, int y)
{
    return x >= 0 && y >= 0 && x < terr.tw && y < terr.th;
}

bool chance(int percent)
{
    return rndn(100) < percent;
}

// How many fields of each sort the province gets.
struct fieldcounts {
    // The kind that fills the grid before anything grows, and to which the battlefield is reset at
    // the end.
    int base = 0;
    int patches = 0;  // bushes and grass patches
    int largeforests = 0, smallforests = 0, fungus = 0, poisonswamps = 0, smallswamps = 0, largeswamps = 0;
    int bushlands = 0, stonedeserts = 0;
    int deepfields = 0, seabushes = 0, seaforests = 0, caveshrooms = 0, caveflowers = 0;
};

// The blocks run in order and later ones overwrite earlier counts, so a waste that is also a swamp
// gets its small swamps back. A is the area in blocks of 10 by 10 cells.
fieldcounts countfields(int A, int death, uint64_t mask)
{
    fieldcounts c;
    // Death must be -5 or more: the divisors here and below then stay positive, the smallest being
    // 3 in this line.
    c.patches = A / (death + 8);
    if (!(mask & (tm_sea | tm_cave | tm_infernal))) {
        c.smallforests = A / (50 * death + 350);
        c.fungus = A / 50;
        // Adding the roll before dividing rounds up by chance: an A of 400 gives one swamp for
        // rolls from 1600 on, about one time in five, instead of none.
        c.poisonswamps = (A + rndn(2000)) / 2000;
        c.smallswamps = (A + rndn(2000)) / 2000;
        c.bushlands = (A + rndn(750)) / 750;
        c.stonedeserts = (A + rndn(500)) / 500;
        if (mask & tm_forest) {
            c.smallforests = A / (25 * (death + 10));
            c.largeforests = A / (50 * death + 750);
        }
    }
    if (mask & tm_waste) {
        c.base = 3;
        c.patches = death <= 0 ? A / 100 : 0;
        c.smallforests = c.smallswamps = c.fungus = c.poisonswamps = 0;
        c.bushlands = death <= 1 ? (A + rndn(500)) / 500 : 0;
        c.stonedeserts = (A + rndn(500)) / 500;
    }
    if (mask & tm_swamp) {
        c.smallswamps = A / 100;
        c.largeswamps = A / 750;
        c.poisonswamps = A / 100;
    }
    if (mask & tm_cave) {
        c.base = 80;
        c.patches = 0;
        c.caveshrooms = A / 7;
        c.caveflowers = death <= 0 ? A / 25 : 0;
        c.stonedeserts = A / 50;
        // A death below 0 counts as 0, since -1 would make the divisor zero.
        if (mask & tm_forest) c.caveflowers = A / (5 * (std::max(death, 0) + 1));
    }
    if (mask & tm_infernal) {
        c.base = 3;
        c.stonedeserts = A / 50;
        c.poisonswamps = c.smallswamps = c.smallforests = c.bushlands = c.fungus = c.patches = 0;
    }
    // Tested before the plain sea, so a province with both bits gets the deep fields.
    if (mask & tm_deepsea) {
        c.base = 9;
        c.patches = 0;
        c.deepfields = A / 7;
        c.stonedeserts = A / 100;
        c.seaforests = 0;
    } else if (mask & tm_sea) {
        c.base = 9;
        c.patches = 0;
        c.seabushes = mask & tm_forest ? A / 9 : A / 7;
        c.seaforests = mask & tm_forest ? A / 3 : A / 7;
    }
    return c;
}

// The rolls are tried in turn, so later kinds share what is left: at cold -3, half the forests are
// 38, a quarter 34, and an eighth each 39 and 2.
int forestkind(int cold)
{
    if (cold >= 0) return 1;
    if (cold <= -2 && chance(50)) return 38;
    if (cold <= -3 && chance(50)) return 34;
    if (chance(50)) return 39;
    return 2;
}

void forests(const char *what, int count, int cold, int nrange, int nmin)
{
    dbg(what, count);
    for (int i = 0; i < count; i++) {
        int x, y;
        forestsite(1, &x, &y);
        // Rolled once per forest, so a whole forest grows as one kind.
        const int kind = forestkind(cold);
        const int n = rndn(nrange) + nmin;
        growterr(kind, n, x, y);
    }
}

// Sea and cave fields: mostly small, one in ten large.
void smallfields(const char *what, int count, int kind)
{
    dbg(what, count);
    for (int i = 0; i < count; i++) {
        // One field in ten has a size of 100 to 1099, the others 10 to 109.
        const int n = chance(10) ? rndn(1000) + 100 : rndn(100) + 10;
        const int x = rndn(terr.tw);
        const int y = rndn(terr.th);
        growterr(kind, n, x, y);
    }
}

void patches(int count)
{
    dbg("bushes and grass patches (%d)\n", count);
    // Kind 17 fills three of the ten slots and so comes up three times as often as any other.
    static constexpr int kinds[10] = {14, 18, 16, 17, 17, 17, 25, 22, 29, 30};
    for (int i = 0; i < count; i++) {
        const int d = rndn(10);
        int small = 100, big = 1000;
        if (d == 2 || d == 6) small = 50, big = 500;
        if (d == 1) small = 200, big = 2000;
        // Large patches are ten times the small ones: 100 to 1099 against 10 to 109 by default,
        // half that for slots 2 and 6, double for slot 1.
        const int n = chance(10) ? rndn(big) + big / 10 : rndn(small) + small / 10;
        const int x = rndn(terr.tw);
        const int y = rndn(terr.th);
        growterr(kinds[d], n, x, y);
    }
}

// Fields seeded one cell in from the edge, the seed drawn before the size.
void innerfields(const char *what, int count, int kind, int nrange, int nmin)
{
    dbg(what, count);
    for (int i = 0; i < count; i++) {
        // Gives 1 to tw - 2, so the grid must be more than two cells wide, and likewise high.
        const int x = rndn(terr.tw - 2) + 1;
        const int y = rndn(terr.th - 2) + 1;
        const int n = rndn(nrange) + nmin;
        growterr(kind, n, x, y);
    }
}

// The first pass marks everything under the sea level, the second lays the shore over it and over
// low land. With the sea level at 0, heights from -2 exclusive up to 1 exclusive always become 8;
// the random part blurs both limits by up to 0.25. Deeper cells stay 9.
void seasandbeaches()
{
    dbg("seas\n");
    for (int y = 0; y < terr.th; y++)
        for (int x = 0; x < terr.tw; x++)
            if (getheightint(x, y) < terr.sealevel) tileat(x, y) = 9;
    dbg("Beaching\n");
    for (int y = 0; y < terr.th; y++)
        for (int x = 0; x < terr.tw; x++) {
            const float e = getheightint(x, y);
            const float q1 = frnd();
            if (!(e < terr.sealevel + 0.25f * q1 + 1)) continue;
            const float q2 = frnd();
            if (e > terr.sealevel - 2 - 0.25f * q2) tileat(x, y) = 8;
        }
}

}  // namespace

// Each round walks at random from the seed until it meets a cell that is not yet of this kind,
// then converts it, whatever was there. So n is an upper limit on the cells gained: a walk that
// leaves the grid, or is still inside the blob after 5000 steps, adds nothing.
void growterr(int kind, int n, int x, int y)
{
    auto haskind = [kind](int cx, int cy) { return ingrid(cx, cy) && tileat(cx, cy) == kind; };
    for (int i = 0; i < n; i++) {
        int cx = x, cy = y;
        for (int steps = 0; steps < 5000 && haskind(cx, cy); steps++) {
            cx += rndn(3) - 1;
            cy += rndn(3) - 1;
        }
        if (ingrid(cx, cy)) tileat(cx, cy) = static_cast<int16_t>(kind);
        // The blob's seed drifts slowly along its edge.
        if (rndn(150) < 1) {
            // The seed moves towards the cell just reached by at most 15 per axis: from x 50 with
            // cx 80 it goes to 65.
            x = std::clamp(cx, x - 15, x + 15);
            y = std::clamp(cy, y - 15, y + 15);
        }
    }
}

// growterr ignores slopes, so this runs after it and takes the kind off ground that is too rough.
// Such cells become 0, not the base kind or what was there before, and every cell of the kind is
// checked, not just the newest field.
void pruneterr(int kind, float limit)
{
    for (int y = 0; y < terr.th; y++)
        for (int x = 0; x < terr.tw; x++)
            if (tileat(x, y) == kind && roughness(x, y) > limit) tileat(x, y) = 0;
}

// Mode 1 wants dry ground 5 and 10 cells away in the four axis directions; the site itself is not
// tested. Other modes take the first draw. After 100000 failed tries the last position stands, wet
// or not, so the caller always gets a site.
void forestsite(int mode, int *x, int *y)
{
    for (int i = 0; i < 100000; i++) {
        *x = rndn(terr.tw - 2) + 1;
        *y = rndn(terr.th - 2) + 1;
        if (mode != 1) return;
        const int cx = *x, cy = *y;
        bool dry = true;
        for (int d : {5, 10})
            if (wetness(cx + d, cy) || wetness(cx - d, cy) || wetness(cx, cy + d) || wetness(cx, cy - d))
                dry = false;
        if (dry) return;
    }
}

int createrandomterrain(int cold, int death, uint64_t mask)
{
    // The dominion scale runs -5 .. 5; the field counts divide by terms of it.
    death = std::clamp(death, -5, 5);
    // Each side is cut to whole tens first: 95 by 95 cells count as 81, and a side under 10 gives
    // 0.
    const int A = (terr.th / 10) * (terr.tw / 10);
    const int r = rndn(1000);
    dbg("createrandomterrain: plain (%d x %d) area:%d [cld %d, dth %d, geo %d] rnd%d\n", terr.tw, terr.th, A, cold,
        death, static_cast<int>(static_cast<uint32_t>(mask)), r);
    const fieldcounts c = countfields(A, death, mask);
    for (int y = 0; y < terr.th; y++)
        for (int x = 0; x < terr.tw; x++) tileat(x, y) = static_cast<int16_t>(c.base);

    // The order from here on sets which field wins where they overlap, since growterr overwrites
    // other kinds: swamps cut into forests, and stone deserts into both.
    forests("large forests (%d)\n", c.largeforests, cold, 25000, 5000);
    forests("small forests (%d)\n", c.smallforests, cold, 7500, 1000);
    smallfields("deep fields (%d)\n", c.deepfields, 70);
    smallfields("sea bushes (%d)\n", c.seabushes, 69);
    smallfields("sea forests (%d)\n", c.seaforests, 62);
    smallfields("caveshroom fields (%d)\n", c.caveshrooms, 81);
    smallfields("caveflower fields (%d)\n", c.caveflowers, 87);
    patches(c.patches);
    if (c.fungus > 0) {
        dbg("fungus fields (%d)\n", c.fungus);
        for (int i = 0; i < c.fungus; i++) {
            const int n = rndn(200) + 10;
            const int x = rndn(terr.tw);
            const int y = rndn(terr.th);
            growterr(56, n, x, y);
        }
        pruneterr(56, 0.25f);
    }
    if (c.poisonswamps > 0) {
        innerfields("Moshing poison swamps (%d)\n", c.poisonswamps, 5, 3000, 1000);
        pruneterr(5, 0.15f);
    }
    if (c.largeswamps > 0 || c.smallswamps > 0) {
        innerfields("large swamps (%d)\n", c.largeswamps, 4, 10000, 5000);
        innerfields("small swamps (%d)\n", c.smallswamps, 4, 3000, 1000);
        pruneterr(4, 0.15f);
    }
    if (c.bushlands > 0) {
        innerfields("bushlands (%d)\n", c.bushlands, 7, 4000, 1000);
        pruneterr(7, 0.2f);
    }
    innerfields("stone deserts (%d)\n", c.stonedeserts, 6, 1000, 250);
    // Comes last so that water and shore cover all fields. Sea and cave provinces skip it and keep
    // their base kind whatever the height.
    if (!(mask & (tm_sea | tm_cave))) seasandbeaches();
    return c.base;
}

namespace {

// One cell of the planting pass; some kinds turn into another and are then
// planted again as that kind.
int plantcell(int kind, int cold, uint64_t mask)
{
    const bool sea = mask & tm_sea;
    int k = kind;
    switch (kind) {
    // These rolls do not exclude each other; a later hit replaces an earlier one, so the 5 percent
    // for 24 holds in full. In mild land about 93 percent of the cells stay 0.
    case 0:
        if (cold >= 0) {
            if (chance(1) && !sea) k = 10 + rndn(4);
            if (chance(1)) k = 14 + rndn(2);
        } else {
            if (rndn(200) < 1 && !sea) k = 36 + rndn(3);
            if (chance(1)) k = rndn(100) < 25 ? 18 : 19;
        }
        if (rndn(750) < 1) k = 42 + rndn(3);
        if (rndn(1000) < 1 && !sea) k = 50;
        if (chance(5)) k = 24;
        return k;
    case 1:
        // Here a hit ends the cell, so the second roll only sees the remaining 75 percent: 25
        // percent become 10 to 13, about 56 percent 14 or 15, and about 19 percent stay 1.
        if (chance(25)) return 10 + rndn(4);
        if (chance(75)) return 14 + rndn(2);
        return k;
    case 2:
        if (chance(25)) return 36 + rndn(2);
        if (chance(50)) return 49;
        return k;
    case 3:
        if (rndn(1000) < 1 && !(mask & tm_infernal)) return 34 + rndn(2);
        return k;
    case 4:
        if (chance(75)) k = 23;
        // Overrides the 23 from the line before, so the 1 percent applies to all cells of this
        // kind.
        if (chance(1)) k = 26;
        return k;
    case 5:
        if (chance(75)) k = 52;
        if (chance(3)) k = 53 + rndn(3);
        return k;
    case 6:
        if (chance(25)) return 42 + rndn(3);
        return k;
    case 7:
        if (chance(35)) return 51;
        if (chance(30)) return 48;
        return k;
    case 9:
        // Plants the cell at once as the new kind, because the pass will not come back to it. The
        // kinds passed on this way do not recurse themselves, so the depth ends at one.
        if (chance(2)) return plantcell(mask & tm_deepsea ? 70 : 62, cold, mask);
        return k;
    case 14:
        if (chance(75)) return 15;
        if (chance(75)) return 0;
        return k;
    case 16:
        if (chance(50)) return 24;
        if (chance(50)) return 0;
        return k;
    case 17:
        if (chance(60)) return 24;
        if (chance(90)) return 0;
        return k;
    case 18:
        if (chance(25)) return 21;
        if (chance(25)) return 0;
        return k;
    case 25:
        if (chance(75)) return 22;
        if (chance(25)) return 0;
        return k;
    case 29:
        if (chance(60)) return 22;
        if (chance(40)) return 0;
        if (chance(20)) return 31;
        return k;
    case 30:
        if (chance(20)) return 0;
        return k;
    case 34:
        // Kinds 34, 38 and 39 mark cold forests while they grow; most of their cells turn into
        // other kinds here. For 34, 60 percent become 2 and 20 percent each 34 and 22.
        k = 2;
        if (chance(20)) return 34;
        if (chance(25)) return 22;
        return k;
    case 38: {
        k = 2;
        // Both rolls are drawn before either is tested, so a cell of this kind uses two draws in
        // every case. The result is 49 in 67.5 percent, 38 in 5 and 2 in the rest.
        const int h = rndn(100);
        const int e = rndn(100);
        if (h < 90) {
            if (e < 75) k = 49;
        } else if (e < 50) {
            k = 38;
        }
        return k;
    }
    case 39:
        k = 2;
        if (chance(75)) {
            if (chance(75)) k = 49;
        } else {
            k = 39;
        }
        return k;
    case 56:
        if (chance(50)) return 0;
        // The half that stays is spread evenly over 56 to 61.
        return 56 + rndn(6);
    case 62:
        if (chance(75)) return chance(25) ? 69 : 62;
        if (sea) return 63 + rndn(6);
        return k;
    case 69:
        if (chance(75)) return 9;
        return k;
    case 70:
        if (chance(25)) return 71 + rndn(9);
        return k;
    case 80:
        if (chance(2)) return plantcell(81, cold, mask);
        if (chance(1)) return plantcell(87, cold, mask);
        return k;
    case 81:
        // Thins the field: 40 percent of the cells fall back to 80, the base kind of caves.
        if (chance(60)) return 81 + rndn(6);
        return 80;
    case 87:
        if (chance(75)) return 88 + rndn(3);
        return k;
    default:
        return k;
    }
}

}  // namespace

// Meant to run once per grid, since it replaces kinds in place: a second run would roll cells left
// at 0 or 14 again and thicken or thin the growth.
void planttrees(int cold, uint64_t mask)
{
    const int r = rndn(1000);
    dbg("plant trees, rand %d\n", r);
    fatalif(!terr.tile, "planttrees: no terr");
    for (int y = 0; y < terr.th; y++)
        for (int x = 0; x < terr.tw; x++) tileat(x, y) = static_cast<int16_t>(plantcell(tileat(x, y), cold, mask));
    dbg("  plant trees done\n");
}

// Without plant the new grid is left as newterraingrid made it, and no random number is drawn
// here.
void randomterrain(float x0, float y0, float dx, float dy, int cold, int death, uint64_t mask, int plant)
{
    dbg("Random Terrain %dx%d (cold %d, death %d)\n", hfdata.w, hfdata.h, cold, death);
    newterraingrid();
    if (!plant) return;
    const int base = createrandomterrain(cold, death, mask);
    planttrees(cold, mask);
    // No object may stand on the battlefield itself.
    int cleared = 0;
    // The corners and sizes are cut to whole cells separately, and the far edge is exclusive: x0
    // 10.6 and dx 5.9 clear columns 10 to 14.
    const int xs = static_cast<int>(x0), ys = static_cast<int>(y0);
    const int xe = xs + static_cast<int>(dx), ye = ys + static_cast<int>(dy);
    for (int y = ys; y < ye; y++)
        for (int x = xs; x < xe; x++)
            if (ingrid(x, y) && tileat(x, y) > 0) {
                // Must follow planttrees, which would otherwise plant the cleared cells again.
                // Cells of kind 0 are left as they are, even when the base is another kind, and
                // parts of the battlefield outside the grid are passed over.
                tileat(x, y) = static_cast<int16_t>(base);
                cleared++;
            }
    dbg("cleared %d terrain tiles\n", cleared);
}
