/*
 * Shapes the ground a battle is fought on. randbatmap or levelbatmap comes first: each sets the
 * world size, places the battlefield in it, and settles the heights and terr.sealevel.
 * CreateCastleWalls and CreateArena then write over that ground from the field's origin, and each
 * ends by rebuilding the chunks so that the changes show. scatterfire flags cells, and
 * randterrlocsquare stores where the objects of a square stand, using objspotclash to keep them
 * off the slots of unitlayout.
 */
#include "battle/view/batterrain.h"

#include <algorithm>
#include <cmath>

#include "world/battle/battlefield.h"
#include "world/battle/bfquery.h"
#include "battle/setup/bground.h"
#include "world/battle/sqflags.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/rowfill.h"
#include "scene3d/relief/chunks.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/relief/randheight.h"
#include "scene3d/terrain/terrgrid.h"
#include "runtime/exit.h"
#include "world/provinces/fort.h"
#include "world/provinces/land.h"
#include "world/provinces/provquery.h"
#include "world/units/unit.h"
#include "world/units/unitattr.h"

// The layouts of 7 to 10 units repeat the 6-unit one and add a slot each.
const slotpos unitlayout[10][10] = {
    {{16, 26}},
    {{6, 17}, {18, 28}},
    {{5, 14}, {22, 21}, {13, 29}},
    {{8, 8}, {24, 9}, {9, 24}, {25, 25}},
    {{4, 14}, {19, 19}, {6, 24}, {18, 15}, {23, 22}},
    {{4, 14}, {19, 17}, {6, 24}, {18, 13}, {23, 22}, {15, 26}},
    {{4, 14}, {19, 17}, {6, 24}, {18, 13}, {23, 22}, {15, 26}, {12, 11}},
    {{4, 14}, {19, 17}, {6, 24}, {18, 13}, {23, 22}, {15, 26}, {12, 11}, {22, 23}},
    {{4, 14}, {19, 17}, {6, 24}, {18, 13}, {23, 22}, {15, 26}, {12, 11}, {22, 23}, {5, 15}},
    {{4, 14}, {19, 17}, {6, 24}, {18, 13}, {23, 22}, {15, 26}, {12, 11}, {22, 23}, {5, 15}, {17, 18}},
};

float batgroundlow = 0, batgroundhigh = 0;

// Both edges are included, so a width of 2 reads three columns.
float heightrange(int wx, int wy, int w, int h)
{
    float lo = 0, hi = 0;
    bool first = true;
    for (int x = wx; x <= wx + w; x++)
        for (int y = wy; y <= wy + h; y++) {
            float v = getheightint(x, y);
            if (first || v < lo) lo = v;
            if (first || v > hi) hi = v;
            first = false;
        }
    return hi - lo;
}

namespace {

constexpr int BATWORLD = 512;
constexpr int MAXGROUNDTRIES = 100;

float fieldminheight()
{
    // A field without squares answers 0.
    float m = 0;
    bool first = true;
    for (int x = 0; x < battlefield.width; x++)
        for (int y = 0; y < battlefield.height; y++) {
            float v = getheightint(static_cast<int>(bforiginx) + x, static_cast<int>(bforiginy) + y);
            if (first || v < m) m = v;
            first = false;
        }
    return m;
}

}  // namespace

void randbatmap(int lnr, int mode, float rug, float **out)
{
    int hills = 10000;
    float maxshare = 0.5f;
    // A rug of 0 or more comes from the caller and overrides the terrain; a negative one lets the
    // land choose the roughness, the hill density and the share of flattening allowed.
    if (rug >= 0) {
        maxshare = rug > 0.2f ? 1.5f : 0.5f;
    } else {
        const uint64_t t = lnr >= 0 && lnr < MAXLAND ? landmap[lnr].terrain : 0;
        if (lnr >= 0 && (t & (uint64_t{1} << 4))) {
            rug = 0.1f, hills = 5000, maxshare = 0.75f;
        } else if (lnr >= 0 && (t & (uint64_t{1} << 5))) {
            rug = 0.06f, hills = 10000, maxshare = 0.5f;
        } else if (lnr >= 0 && (t & (uint64_t{1} << 23))) {
            rug = 0.15f, hills = 5000, maxshare = 1.0f;
        } else {
            rug = 0.08f, hills = 10000, maxshare = 0.5f;
        }
    }
    // One hill for so many cells: 262144 / 10000 gives 26 hills, and 5000 gives 52.
    const int nhills = BATWORLD * BATWORLD / hills;
    const int island = lnr >= 0 && lnr < MAXLAND && iscoastal(lnr) ? 1 : 0;
    // Without a coast this value stays, far below the ground, so the test against the sea below
    // does not reject a try.
    float sealevel = -9999;
    const int r = rndn(1000);
    dbg("Random battle map lnr%d, %dx%d, island %d, rand %d, rug %.2f\n", lnr, battlefield.width,
        battlefield.height, island, r, rug);
    freeworldcolors();
    freeworldchunks();
    hfdata.w = hfdata.h = BATWORLD;
    hfdata.shadowok = 0;
    placebattlefield();
    if (out) *out = static_cast<float *>(mymalloc(static_cast<long long>(WORLDCELLS) * WORLDCELLS * 4));
    float *arr = static_cast<float *>(mymalloc(static_cast<long long>(BATWORLD) * BATWORLD * 4));
    const float area = static_cast<float>(battlefield.width) * battlefield.height;
    for (int tries = 0;; tries++) {
        dbg("CreateRandomHeight\n");
        CRH(BATWORLD, BATWORLD, arr, 10, rug, nhills, 0.15f, island, 0.03f, island ? &sealevel : nullptr, nullptr,
            nullptr);
        int changed = 0;
        if (mode == 1) {
            // Flattening works on the board, so the heights are copied there and back. The
            // rectangle starts one cell before the field and is 3 larger, so the edge is smoothed
            // too.
            heightarray2randboard(arr, BATWORLD, BATWORLD);
            flattenrect(static_cast<int>(bforiginx) - 1, static_cast<int>(bforiginy) - 1, battlefield.width + 3,
                        battlefield.height + 3, 0.03f, 1.5f, &changed);
            randboard2heightarray(arr, BATWORLD, BATWORLD);
        }
        for (int x = 0; x < BATWORLD; x++)
            for (int y = 0; y < BATWORLD; y++) setheight(x, y, arr[x + y * BATWORLD]);
        // fieldminheight reads the height field, so the loop above must have stored this try's
        // heights first.
        const float miny = fieldminheight();
        if (mode != 1) break;
        bool bad = false;
        // The limit is a share of the field's area: 60 x 40 squares with maxshare 0.5 allow 1200
        // changes.
        if (changed > maxshare * area) {
            dbg("try %d: changes %f > max %f\n", tries, changed / (area > 0 ? area : 1), maxshare);
            bad = true;
        } else if (miny < sealevel) {
            dbg("try %d: miny %f below sealevel %f\n", tries, miny, sealevel);
            bad = true;
        }
        if (!bad) break;
        // A ground that keeps failing is kept after the last try rather than
        // searched for without end.
        if (tries + 1 >= MAXGROUNDTRIES) {
            dbg("*** randbatmap: keeping try %d\n", tries);
            break;
        }
        // From the fiftieth try on each failure relaxes the limit, so one that began at 0.5 stands
        // at 5.5 for the last try. The sea level test is not relaxed.
        if (tries >= 49) maxshare += 0.1f;
    }
    myfree(arr);
    // The water plane and the sea tiles of the ground stand at this level.
    terr.sealevel = sealevel;
    rebuildworldchunks();
    heightrange(&batgroundlow, &batgroundhigh);
    batgroundhigh += 10;
}

void levelbatmap()
{
    dbg("Level battle map, %dx%d\n", battlefield.width, battlefield.height);
    freeworldcolors();
    freeworldchunks();
    hfdata.w = hfdata.h = BATWORLD;
    hfdata.shadowok = 0;
    placebattlefield();
    // Level ground is heights of zero: only the pages of the corner that
    // some ground wrote are cleared, the rest still read zero.
    zerowrittenrows(&hfat(0, 0), BATWORLD, HFCAP * sizeof(float), BATWORLD * sizeof(float));
    // Puts the sea far below the level ground, and the wall heights then ignore it.
    terr.sealevel = -9999;
    rebuildworldchunks();
    batgroundlow = 0;
    batgroundhigh = 10;
}

namespace {

// Tile numbers of one wall style, then the elevations of the walkway and the stairs. An alt or
// tower of -1 means the style has none, and step is the number of height levels in one unit.
struct walltiles {
    int wall, alt, tower, gate, stairs, inner, outer, topelev, stairelev, step;
};

walltiles walltilesof(int ft)
{
    walltiles t{94, 98, 103, 105, 102, 42, -1, 2, 1, 2};
    if (ft == 1 || ft == 28)
        t = {116, -1, 121, 122, 120, 42, -1, 2, 1, 2};
    else if (ft == 5)
        t = {143, -1, -1, 147, 148, 147, 147, 1, 0, 2};
    else if (ft == 8)
        t = {129, -1, 134, 135, 133, 42, -1, 2, 1, 2};
    else if (ft == 9)
        t = {124, -1, 142, 122, 128, 147, 147, 2, 1, 10};
    else if (ft == 10)
        t = {124, -1, 142, 122, 128, 42, -1, 2, 1, 10};
    else if ((ft >= 20 && ft <= 23) || ft == 26)
        t = {107, -1, 112, 114, 111, 42, -1, 2, 1, 2};
    if (ft >= 1 && ft < MAXFORTS && fort[ft].fval1 == 3) {
        if (t.tower == 103) t.tower = 104;
        if (t.tower == 112) t.tower = 113;
    }
    return t;
}

float roundstep(float h, int step) { return std::floor(h * step) / step; }

void raiseto(int x, int y, float h)
{
    if (getheightint(x, y) < h) setheight(x, y, h);
}

void tile(int x, int y, int t) { setterraintile(x, y, t); }

void setelev(int x, int y, int e)
{
    // The old elevation is cleared first, because setting 1 over 2 by the or alone would leave 3.
    clearcellflags(x, y, SQF_ELEVATION);
    orcellflags(x, y, e & SQF_ELEVATION);
}

}  // namespace

void CreateCastleWalls(int lnr, int size)
{
    dbg("CreateCastleWalls\n");
    if (lnr < 0) return;
    const int ft = lnr < MAXLAND ? land[lnr].fortnr : 0;
    const walltiles t = walltilesof(ft);
    // The castle is a quarter deeper than wide: size 40 gives v 50 and w 40. Its front wall runs
    // through the middle column of the field, and the rest reaches back from there to R.
    const int v = size < 1 ? 125 : size * 5 / 4;
    const int w = size < 1 ? 125 : size;
    const int C = battlefield.width / 2 + static_cast<int>(bforiginx);
    const int M = battlefield.height / 2 + static_cast<int>(bforiginy);
    const int E = M - w / 2;
    const int R = C + v - 1;
    const float sea = terr.sealevel;
    for (int x = C; x <= R; x++)
        for (int y = E; y < E + w; y++) {
            tile(x, y, 6);
            // Frees cells that were blocked before; the walls below block theirs again, so this
            // has to come first.
            setcellblocked(x, y, 0);
        }
    for (int y = E; y < E + w; y++) {
        // The wall stands on ground rounded to a level and at least 0.5 above the sea. The cells
        // on either side are only ever raised to meet it, never lowered.
        float hw = std::max(sea + 0.5f, roundstep(getheightint(C, y), t.step));
        setheight(C, y, hw);
        raiseto(C - 1, y, hw + 0.2f);
        raiseto(C + 1, y, hw);
        float hr = std::max(sea + 0.5f, roundstep(getheightint(R, y), t.step));
        setheight(R, y, hr);
        raiseto(R + 1, y, hr + 0.1f);
    }
    for (int x = C + 1; x < R; x++) {
        float ht = std::max(sea + 0.5f, roundstep(getheightint(x, E), 2));
        setheight(x, E, ht);
        raiseto(x, E - 1, ht + 0.1f);
        float hb = std::max(sea + 0.5f, roundstep(getheightint(x, E + w - 1), 2));
        setheight(x, E + w - 1, hb);
        raiseto(x, E + w, hb + 0.1f);
    }
    auto walltile = [&t](int variant) {
        int r = rndn(100);
        // A tenth of the pieces use the alternative tile where the style has one. The variant is
        // the side of the castle: 0 front, 2 back, 3 and 1 the two flanks.
        int base = (t.alt >= 0 && r < 10) ? t.alt : t.wall;
        return base + variant;
    };
    for (int y = E; y < E + w; y++) {
        // The distance from the middle row shapes the front: 3 and more is wall, 2 is a blocked
        // gate post, and 0 and 1 are left open, which makes a passage three rows wide.
        const int d = std::abs(M - y);
        if (d >= 3) {
            tile(C - 1, y, 0);
            tile(C - 1, y, t.outer);
            setcellblocked(C - 1, y, 1);
            int wt = walltile(0);
            tile(C, y, wt);
            setelev(C, y, t.topelev);
            tile(C + 1, y, t.inner);
            setcellblocked(C + 1, y, 1);
            // Stairs come at distances 9, 16, 23 and so on. The blocked cell behind the wall is
            // opened there and brought to the wall's height, and the wall tile goes back to the
            // plain one.
            if ((d - 2) % 7 == 0) {
                setcellblocked(C + 1, y, 0);
                setelev(C + 1, y, t.stairelev);
                tile(C + 1, y, t.stairs);
                setheight(C + 1, y, getheightint(C, y));
                tile(C, y, t.wall);
            }
        } else if (d == 2) {
            tile(C - 1, y, t.inner);
            tile(C + 1, y, t.inner);
            // The two posts use neighbouring tiles, except for fort 5, which has one tile for
            // both.
            tile(C, y, y < M || ft == 5 ? t.gate : t.gate + 1);
            setcellblocked(C - 1, y, 1);
            setcellblocked(C, y, 1);
            setcellblocked(C + 1, y, 1);
        }
    }
    for (int y = E; y < E + w; y++) {
        setcellblocked(R, y, 1);
        tile(R - 1, y, t.inner);
        tile(R, y, walltile(2));
        tile(R + 1, y, t.inner);
    }
    // The flanks leave out C and R, so the corners keep what the front and back walls wrote.
    for (int x = C + 1; x < R; x++) {
        const int rows[2] = {E, E + w - 1};
        for (int k = 0; k < 2; k++) {
            const int y = rows[k];
            tile(x, y - 1, t.inner);
            tile(x, y, walltile(k == 0 ? 3 : 1));
            tile(x, y + 1, t.inner);
            setcellblocked(x, y - 1, 1);
            setcellblocked(x, y, 1);
            setcellblocked(x, y + 1, 1);
            setelev(x, y, k == 0 ? t.topelev : t.stairelev);
        }
    }
    if (t.tower >= 0) {
        // The front towers stand a quarter of the width from the gate, but at least one row beyond
        // half the field: w 40 and height 30 give max(16, 10) = 16.
        const int p = std::max(battlefield.height / 2 + 1, w / 4);
        tile(C, M - p, t.tower);
        tile(C, M + p, t.tower);
        tile(R, M - p, t.tower);
        tile(R, M + p, t.tower);
        for (int x : {C + v / 3, C + 2 * v / 3}) {
            tile(x, E, t.tower);
            tile(x, E + w - 1, t.tower);
        }
    }
    rebuildworldchunks();
}

void CreateArena(int lnr)
{
    dbg("CreateArena lnr %d (%dx%d %p)\n", lnr, hfdata.w, hfdata.h, static_cast<void *>(terr.tile));
    for (int x = 0; x < hfdata.w; x++)
        for (int y = 0; y < hfdata.h; y++) {
            tile(x, y, 141);
            setheight(x, y, 0);
        }
    const int x0 = static_cast<int>(bforiginx) - 1, y0 = static_cast<int>(bforiginy) - 1;
    const int x1 = x0 + battlefield.width, y1 = y0 + battlefield.height;
    // The scattered tiles reach 200 cells past the field and are laid before the floor, which then
    // covers those inside it.
    for (int x = x0 - 200; x <= x1 + 200; x++)
        for (int y = y0 - 200; y <= y1 + 200; y++) {
            if (rndn(1000) < 1)
                tile(x, y, 139);
            else if (rndn(1000) < 2)
                tile(x, y, 140);
        }
    for (int x = x0; x <= x1; x++)
        for (int y = y0; y <= y1; y++) tile(x, y, 137);
    for (int y = y0; y <= y1; y++) {
        tile(x0, y, 138);
        tile(x1, y, 138);
    }
    for (int x = x0; x <= x1; x++) {
        tile(x, y0, 138);
        tile(x, y1, 138);
        // Only the rows y0 and y1 are blocked; the columns at x0 and x1 get the border tile alone.
        setcellblocked(x, y0, 1);
        setcellblocked(x, y1, 1);
    }
    rebuildworldchunks();
}

void scatterfire()
{
    const int ox = static_cast<int>(bforiginx), oy = static_cast<int>(bforiginy);
    for (int x = ox - 25; x <= ox + battlefield.width + 24; x++)
        for (int y = oy - 25; y <= oy + battlefield.height + 24; y++) {
            if (rndn(100) >= 2) continue;
            // Three quarters of the chosen cells get 0x880 and the rest 0x280; the two share the
            // bit 0x80.
            orcellflags(x, y, rndn(100) > 24 ? 0x880 : 0x280);
        }
}

bool objspotclash(int n, int first, float ox, float oy, float limit)
{
    if (n < 1 || n > 10) return false;
    for (int s = first; s < n; s++) {
        float sx = unitlayout[n - 1][s].x / 32.0f - 0.5f;
        float sy = unitlayout[n - 1][s].y / 32.0f - 0.5f;
        float dy = oy - sy;
        // The test is one-sided: a spot clashes only when it lies slightly further along y than
        // the slot. For n 3, slot 1 is at (0.1875, 0.15625), so an object at (0.2, 0.2) has dy
        // 0.04375 and clashes with limit 0.1.
        if (std::fabs(sx - ox) < limit && limit > dy && dy >= 0.005f) return true;
    }
    return false;
}

void randterrlocsquare(int x, int y)
{
    if (x < 0 || y < 0 || x >= BFMAX || y >= BFMAX) return;
    const int obj = squnit(x, y, 2);
    const int style = obj >= 0 ? static_cast<int>(unitattr(obj, static_cast<ukey>(1094), 0)) : 0;
    dbg("randterrlocsquare: %d,%d  %s (%d)\n", x, y, obj >= 0 ? "object" : "-", style);
    for (int k = 0; k < BFOBJSLOTS; k++) {
        // Sizes vary between 0.875 and 1.125, except for style 1, which keeps its exact size.
        battlefield.light[0][x][y][k] = style == 1 ? 1.0f : 0.875f + 0.25f * frand();
        battlefield.light[1][x][y][k] = 0.6f + 0.4f * frand();
        float ox = 0, oy = 0;
        for (int tries = 0; tries < 100; tries++) {
            // The fixed spots of styles 1 and 2 pass the clash test at once, so the random spots
            // serve the other styles.
            if (tries == 0 && style == 1) {
                ox = 0, oy = 0;
            } else if (tries == 0 && style == 2) {
                ox = 0, oy = 0.3f;
            } else {
                ox = -0.3f + 0.6f * frand();
                oy = -0.3f + 0.6f * frand();
            }
            // Slot 0 is left out of both layouts. After 100 failed tries the last spot is kept,
            // clash or not.
            if (!objspotclash(3, 1, ox, oy, 0.1f) && !objspotclash(2, 1, ox, oy, 0.1f)) break;
        }
        battlefield.light[2][x][y][k] = ox;
        battlefield.light[3][x][y][k] = oy;
    }
}
