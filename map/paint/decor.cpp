/*
 * Decorates the map picture in stages that must run in order. drawterrain chooses sprites, amounts
 * and sizes from a province's terrain bits and hands them to drawforest and plantclump.
 * bubbletrees then sorts the shared pool rmtree, and DrawForReal paints it in that order, so later
 * entries cover earlier ones. The picture is painted in bands of rows, on work threads when they
 * run. IlluminateMapEdges works on the finished pixels instead of the pool.
 */
#include "map/paint/decor.h"

#include <algorithm>
#include <utility>

#include "map/gen/grid.h"
#include "map/gen/rmstate.h"
#include "map/gen/workq.h"
#include "map/paint/paintstate.h"
#include "map/paint/rowjobs.h"
#include "map/paint/trees.h"
#include "media/sprite/sprfile.h"
#include "media/sprite/sprstore.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

namespace {

constexpr int MAPSTUFF = 1;  // the sprite file of map decorations

bool has(uint64_t t, int bit)
{
    return (t & tmask(bit)) != 0;
}

const uint8_t *mapstuff()
{
    // ctrsf has to come before the data pointer is asked for.
    ctrsf(MAPSTUFF);
    const uint8_t *f = sprfiledata(MAPSTUFF);
    fatalif(!f, "spr_mapstuff was not in memory");
    return f;
}

}  // namespace

// Terrain bits mostly add up: a province with both forest and swamp gets both sets. Caves are
// handled apart, and of the site decorations only one kind is placed. Each rnd call moves the
// generator on, so changing the order of the steps changes everything drawn after them.
void drawterrain(int p)
{
    if (p < 1 || p >= MAXLAND) return;
    const uint64_t t = landmap[p].terrain;
    if (has(t, TB_HIDDEN)) return;
    const int x = landmap[p].x, y = landmap[p].y;
    const float m = rm.mindist;
    // Areas follow m, sizes follow D, which has a floor of 4. With mindist 2, forest trees get
    // size 0.5 * 4 = 2 instead of 1.
    const float D = std::max(m, 4.0f);
    auto I = [](float v) { return static_cast<int>(v); };
    // forest(side, count, category, size, stray, winter, cluster, spread)
    auto forest = [&](float side, int count, int cat, float size, float stray, int winter, int cluster = 0,
                      float spread = 0) {
        // Side, size and stray are cut to whole pixels: with D at 50, a size of 0.15 * D is 7.5
        // and becomes 7.
        drawforest(p, x, y, I(side), count, cat, static_cast<float>(I(size)), I(stray), 0, winter, cluster, spread);
    };
    // Caves return before the winter test, so their decorations are placed with winter 0. Forest
    // and highland caves first get several hundred small pieces; the branch then only sets the
    // values for the larger ones placed by the shared call at the end.
    if (has(t, tb_cave)) {
        int count, cat;
        float size, side;
        if (has(t, tb_forest)) {
            forest(4 * m, rnd(150) + 300, -12, 0.15f * D, 1, 0);
            count = rnd(10) + 20, cat = -15, size = 0.6f * D, side = 4 * m;
        } else if (has(t, tb_highlands)) {
            forest(5 * m, rnd(150) + 300, -13, 0.15f * D, 1, 0, 4, 2.5f);
            forest(5 * m, rnd(150) + 300, -13, 0.1f * D, 1, 0);
            count = rnd(10) + 20, cat = -13, size = 0.3f * D, side = 5 * m;
        } else if (has(t, tb_swamp)) {
            count = rnd(25) + 50, cat = -14, size = 0.35f * D, side = 5 * m;
        } else {
            count = rnd(10) + 20, cat = -14, size = 0.25f * D, side = 5 * m;
        }
        forest(side, count, cat, size, 1, 0);
        return;
    }
    const int winter = getscale(p, sc_cold) > 0 ? 1 : 0;
    // Switches the tree category from -1 to -3, both for the forest and for the few scattered
    // trees further down.
    const bool pine = has(t, 62);
    if (has(t, tb_farm)) {
        const int clumps = rnd(4) + 3;
        for (int k = 0; k < clumps; k++) {
            const int rows = rnd(4) + 9;
            plantclump(p, x, y, I(m), rows, 48, static_cast<float>(I(0.3f * D)), 0, winter);
        }
        if (has(t, tb_large)) {
            // Decorations extend from their y towards larger y, so starting half the size lower
            // centres this single sprite on the province's point.
            drawforest(p, x, I(static_cast<float>(y) - 0.5f * D), 0, 1, 69, static_cast<float>(I(D)), 0, 0, winter, 0,
                       0);
            forest(1.25f * m, rnd(2), 49, 0.5f * D, 0.25f * m, winter);
        } else {
            forest(1.25f * m, rnd(6) + 2, -10, D, 0.25f * m, winter);
        }
    }
    if (has(t, tb_forest)) forest(3 * m, rnd(150) + 250, pine ? -3 : -1, 0.5f * D, 0, winter);
    if (has(t, tb_highlands)) forest(3 * m, rnd(25) + 75, -11, 0.75f * D, 0, winter, 6, 1.0f);
    if (has(t, tb_swamp)) forest(3 * m, rnd(200) + 300, -6, 0.4f * D, 0.05f * m, winter);
    if (has(t, tb_waste)) forest(1.25f * m, rnd(6) + 2, -2, 0.3f * D, 0, winter);
    // The first fitting branch wins, so the bit for many sites hides the fire, air, water and
    // earth ones.
    if (has(t, tb_manysites)) {
        forest(m, 1, 52 + rnd(9), 0.5f * D, 0, winter);
    } else if (has(t, tb_firesite)) {
        forest(0.25f * m, 1, 52, 0.85f * D, 0, winter);
        forest(0.75f * m, 5, -4, 0.7f * D, 0, winter);
    } else if (has(t, tb_airsite)) {
        forest(0.25f * m, 1, 53, 0.85f * D, 0, winter);
        forest(0.75f * m, 10, -4, 0.7f * D, 0, winter);
    } else if (has(t, tb_watersite)) {
        if (rnd(100) > 49) forest(0.75f * m, 1, 54, 0.5f * D, 0, winter);
        else forest(0.75f * m, 30, -9, 0.1f * D, 0, winter);
    } else if (has(t, tb_earthsite)) {
        forest(m, 1, 55, 0.4f * D, 0, winter);
    } else {
        static constexpr std::pair<int, int> feats[5] = {{17, 56}, {18, 57}, {19, 58}, {21, 59}, {22, 60}};
        // Tried in table order and ended at the first hit, which keeps it to one such sprite per
        // province.
        for (auto [bit, spr] : feats)
            if (has(t, bit)) {
                forest(m, 1, spr, 0.5f * D, 0, winter);
                break;
            }
    }
    if (!has(t, tb_waste) && !has(t, TB_ASH)) {
        if (!pine) forest(3 * m, rnd(4), -1, 0.5f * D, 0, winter);
        else forest(3 * m, rnd(6), -3, 0.5f * D, 0, winter);
    }
    constexpr int plainsonly[] = {tb_sea, tb_highlands, tb_swamp, tb_waste, tb_farm, tb_cave, TB_ASH, tb_cavewall,
                                  TB_WATERY};
    // Forest is not in the list, so wooded provinces also get the small decorations below.
    for (int bit : plainsonly)
        if (has(t, bit)) return;
    forest(3 * m, rnd(3), -7, 0.1f * D, 0, winter);
    forest(3 * m, rnd(5) + 1, -8, 0.15f * D, 0, winter);
    for (int k = 0; k < 4; k++) {
        auto around = [&](float side, int cat, float size) {
            // The two noise values are drawn in statements of their own because C++ does not fix
            // the order in which arguments are evaluated. The centre moves up to m sideways and
            // half of m in y: with m 40, b 0.75 and a 0.75 it moves by 20 and 10.
            const float a = rmnoisef(0), b = rmnoisef(0);
            const int count = rnd(40) + 10;
            drawforest(p, I(static_cast<float>(x) + (b - 0.5f) * 2 * m), I(static_cast<float>(y) + (a - 0.5f) * m),
                       I(side), count, cat, static_cast<float>(I(size)), 0, 0, winter, 0, 0);
        };
        // The second roll happens only if the first succeeds, which makes this patch about half as
        // likely as the next one.
        if (rnd(100) > 49 && rnd(100) < 50) around(D, -8, 0.15f * D);
        if (rnd(100) <= 49) around(0.6f * D, -7, 0.1f * D);
    }
}

void DrawAllTerrains(int progress)
{
    timer_start();
    for (int k = 1; k <= highestland && k < MAXLAND; k++) {
        rmprogress(progress, 100 * k / highestland, "Draw Terrain");
        drawterrain(k);
    }
    timer_stop("DrawAllTerrains");
}

// An exchange sort with shrinking gaps: far-apart entries are swapped first, which spares many of
// the passes a plain bubble sort would need. The gap gets smaller only after a pass without swaps,
// and the sort ends when a pass with gap 1 changes nothing. An empty pool ends after one pass.
void bubbletrees(int progress)
{
    timer_start();
    const int hi = rmtree.highest;
    // With highest 900 the gaps are 100, 33, 11, 3 and 1.
    int gap = std::max(hi / 3 / 3, 1);
    int passes = 0;
    bool swapped = true, first = true;
    auto swap = [](int a, int b) {
        // One decoration is spread over these parallel arrays, so all of them must move together.
        std::swap(rmtree.x[a], rmtree.x[b]);
        std::swap(rmtree.y[a], rmtree.y[b]);
        std::swap(rmtree.spr[a], rmtree.spr[b]);
        std::swap(rmtree.size[a], rmtree.size[b]);
        std::swap(rmtree.flag[a], rmtree.flag[b]);
    };
    for (;;) {
        checkkillfile();
        rmprogress(progress, hi > 0 ? static_cast<int>(100LL * passes / hi) : 0, "Bubbling Trees");
        if (!first && !swapped) gap = std::max(gap / 3, 1);
        first = false;
        swapped = false;
        for (int i = 0; i + gap <= hi; i++) {
            const int j = i + gap;
            const uint8_t fi = rmtree.flag[i], fj = rmtree.flag[j];
            // Within a flag value larger y comes first, so decorations with smaller y are painted
            // later and overlap those behind them. Equal y must not count as out of order, or the
            // passes would swap such pairs for ever.
            if ((fi == fj && rmtree.y[i] < rmtree.y[j]) || (fi > 0 && fj == 0)) {
                swap(i, j);
                swapped = true;
            }
        }
        passes++;
        if (!swapped && gap == 1) break;
    }
    dbg("bubbled %d\n", passes);
    timer_stop("Bubble");
}

// Each call walks the whole pool but paints only rows first to last. Every band therefore sees the
// same order, and sprites that cross a band border are completed by the neighbouring band.
void drawforreal(int progress, int first, int last)
{
    dbg("drawforreal %d (%d-%d)\n", rmtree.highest, first, last);
    const uint8_t *file = sprfiledata(MAPSTUFF);
    fatalif(!file, "spr_mapstuff was not in memory");
    if (!file) return;
    const int w = rm.w, h = rm.h;
    int lastpct = -1;
    for (int i = 0; i <= rmtree.highest; i++) {
        const int s = rmtree.spr[i];
        if (s >= 0) {
            const int z = rmtree.size[i];
            // x is the middle of the sprite and y its foot, counted from the opposite edge to the
            // picture rows, hence h - y - z for the top row.
            const int left = rmtree.x[i] - z / 2, top = h - rmtree.y[i] - z;
            auto draw = [&](int dx, int dy) {
                dss2(file, s, rmimage, w, h, dx, dy, z, z, 4, 4, 0, w - 1, first, last);
            };
            draw(left, top);
            if (rm.hwrap) {
                // A sprite crossing a seam is drawn again one map width away. With w 1000, x 990
                // and size 40 it spans 970 to 1010, so a second copy at -30 fills columns 0 to 9.
                if (left + z > w) draw(left - w, top);
                if (left < 0) draw(left + w, top);
            }
            if (rm.vwrap) {
                // A negative y puts the foot past the last row, so the copy goes one height up; a
                // negative top is the opposite case.
                if (rmtree.y[i] < 0) draw(left, top - h);
                if (top < 0) draw(left, top + h);
            }
        }
        if ((i & 1023) == 0) checkkillfile();
        const int pct = static_cast<int>(100LL * i / (rmtree.highest + 1));
        if (pct != lastpct) {
            lastpct = pct;
            rmprogress(progress, pct, "Drawing Stuff");
        }
    }
}

void DrawForReal()
{
    timer_start();
    registerpaintjobs();
    // Done here, before any band is posted, because drawforreal only fetches the data pointer.
    mapstuff();
    if (settings.nothread || !workthreadsstarted()) {
        drawforreal(0, 0, rm.h - 1);
    } else {
        // Bands do not share rows, so no two jobs paint the same pixel. The last band is cut at
        // the final row.
        for (int off = 0; off < rm.h; off += 64) postwork(1, off, std::min(off + 63, rm.h - 1), 0, 0);
        waitwork();
    }
    timer_stop("DrawForReal");
}

// Two widths wander along each edge, t for the darkening and r for the alpha fade, both starting
// at a / 2. Noise moves each by at most about a twentieth of a per pixel, which gives an uneven
// rim without jumps.
void IlluminateMapEdges(int a, int progress, int lr, int tb)
{
    dbg("IlluminateMapEdges w%d, lr%d tb%d\n", a, lr, tb);
    rmprogress(progress, 0, "Illuminating map edges");
    mapstuff();
    if (a <= 1 || !rmimage) return;
    // Alpha lost per pixel going outwards: with a 40 it is 255 / 10 = 25. The fade spans about a /
    // 4 pixels, the smallest value r may take.
    const int s = std::max(255 / std::max(a / 4, 1), 1);
    // edge 0 left, 1 right, 2 top, 3 bottom; pos runs along it, k inwards
    auto pixel = [&](int edge, int pos, int k, int *px, int *py) {
        switch (edge) {
        case 0: *px = k, *py = pos; break;
        case 1: *px = rm.w - 1 - k, *py = pos; break;
        case 2: *px = pos, *py = k; break;
        default: *px = pos, *py = rm.h - 1 - k; break;
        }
    };
    for (int edge = 0; edge < 4; edge++) {
        if (edge < 2 ? !lr : !tb) continue;
        const int len = edge < 2 ? rm.h : rm.w;
        float r = static_cast<float>(a / 2), t = static_cast<float>(a / 2);
        for (int pos = 0; pos < len; pos++) {
            const int n = std::max(static_cast<int>(t), 1);
            for (int k = 0; k <= n; k++) {
                int px, py;
                pixel(edge, pos, k, &px, &py);
                // Black at full strength on the outermost pixel, falling evenly to nothing at k =
                // n.
                rmblendpixel(px, py, 0, 0, 0, static_cast<int>((1 - static_cast<float>(k) / n) * 255));
            }
            const int o = std::max(static_cast<int>(r), 1);
            for (int k = o; k >= 0; k--) {
                int px, py;
                pixel(edge, pos, k, &px, &py);
                // The fade may reach further in than a small picture is wide or high.
                if (px < 0 || py < 0 || px >= rm.w || py >= rm.h) continue;
                uint8_t &al = rmimage[rmidx(px, py) * 4 + 3];
                // With step 25 the limit is 230 at k = o, 205 one pixel further out, and so on; it
                // turns negative near the border, hence the clamp in int before the cast. Taking
                // the minimum never raises alpha, so corners touched by two edges keep the lower
                // value.
                al = static_cast<uint8_t>(std::clamp(std::min<int>(al, 255 - (o - k + 1) * s), 0, 255));
            }
            const float f1 = rmnoisef(0), f2 = rmnoisef(0);
            t = std::clamp(t + (f1 - 0.5f) * a * 0.1f, 1.0f, static_cast<float>(a));
            r += (f2 - 0.5f) * a * 0.1f;
            if (r < static_cast<float>(a / 4)) r = static_cast<float>(a / 4);
            else if (r >= static_cast<float>(3 * a / 4)) r = static_cast<float>(3 * a / 4);
        }
    }
}
