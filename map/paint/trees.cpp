/*
 * Scatters decorations over the provinces and collects them in rmtree, a pool of parallel arrays
 * that initrmtrees must set up first. drawforest, plantclump and DrawMountains choose spots, take
 * an entry from newrmtree and fill it in; ground discs are painted into the picture at once, while
 * the sprites wait in the pool. An entry with spr -1 is empty but keeps its index. Random and
 * noise draws are shared by all of them, so adding, dropping or reordering a draw changes
 * everything placed later.
 */
#include "map/paint/trees.h"

#include <algorithm>
#include <cstdlib>

#include "map/gen/grid.h"
#include "map/gen/rmstate.h"
#include "map/paint/paintstate.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"

rmtreepool rmtree;

namespace {

template <typename T>
T *newarray()
{
    return static_cast<T *>(mymalloc(static_cast<long long>(RMTREES) * static_cast<long long>(sizeof(T))));
}

// The null matters beyond the freeing: newrmtree takes a null spr as a pool that was not set up.
template <typename T>
void release(T *&p)
{
    freeif(p);
    p = nullptr;
}

int clampx(int x)
{
    // The inner maximum keeps the upper bound from falling below 0 when there is no picture, which
    // std::clamp does not allow.
    return std::clamp(x, 0, std::max(rm.w - 1, 0));
}

int clampy(int y)
{
    return std::clamp(y, 0, std::max(rm.h - 1, 0));
}

// A scattered position: wrapped on a wrapping axis, left as it is on the
// other.
int wrapif(int v, int n, int wrap)
{
    if (!wrap || n < 1) return v;
    // The remainder keeps the sign of v: -3 on a width of 100 stays -3 and is lifted to 97.
    v %= n;
    return v < 0 ? v + n : v;
}

// Undoes the latest newrmtree. It can only take back the top entry, and there must be one, so
// callers use it right after a successful newrmtree or while highest is above their start.
void givetback()
{
    rmtree.spr[rmtree.highest] = -1;
    rmtree.highest--;
}

}  // namespace

void initrmtrees()
{
    freermtrees();
    rmtree.x = newarray<int32_t>();
    rmtree.y = newarray<int32_t>();
    rmtree.spr = newarray<int16_t>();
    rmtree.size = newarray<int16_t>();
    rmtree.flag = newarray<uint8_t>();
    rmtree.highest = -1;
}

void freermtrees()
{
    release(rmtree.x);
    release(rmtree.y);
    release(rmtree.spr);
    release(rmtree.size);
    release(rmtree.flag);
    rmtree.highest = -1;
}

int newrmtree()
{
    fatalif(!rmtree.spr, "RMTRee not inited");
    if (!rmtree.spr) return -1;
    if (rmtree.highest >= RMTREES - 1) {
        mess("*** out of RMTREES\n");
        return -1;
    }
    // Entries are handed out in rising order and holes are not reused. The entry counts as empty
    // until the caller sets its sprite.
    const int i = ++rmtree.highest;
    rmtree.spr[i] = -1;
    rmtree.flag[i] = 0;
    rmtree.x[i] = rmtree.y[i] = 0;
    rmtree.size[i] = 0;
    return i;
}

// Empties the entries with an index up to last that lie closer than r. Nothing is moved, so
// indices held by callers stay valid. The distance is not measured across a wrapping seam.
void clearrmtrees(int x, int y, float r, int last)
{
    const int end = std::min(last, rmtree.highest);
    for (int i = 0; i <= end; i++) {
        if (rmtree.spr[i] < 0) continue;
        const float dx = static_cast<float>(rmtree.x[i] - x), dy = static_cast<float>(rmtree.y[i] - y);
        if (dx * dx + dy * dy < r * r) rmtree.spr[i] = -1;
    }
}

// Returns 1 when a decoration of province p may not stand here. Its own land takes it at once; on
// foreign land about half are refused outright, which also saves the scan, and the rest depend on
// how near p is.
int treerefused(int x, int y, int p, int stray)
{
    x = clampx(x);
    y = clampy(y);
    if (rmownerat(x, y) == p || stray > 9999) return 0;
    if (rnd(100) <= 49) return 1;
    // Becomes the distance to the nearest pixel of p, counted as columns plus rows. If none is
    // found it stays above stray and the spot is refused, which also keeps a stray of 0 away from
    // the division below.
    int f = 99999;
    for (int yy = y - stray; yy <= y + stray; yy++)
        for (int xx = x - stray; xx <= x + stray; xx++) {
            if (rmownerat(xx, yy) != p) continue;
            f = std::min(f, std::abs(xx - x) + std::abs(yy - y));
        }
    if (stray < f) return 1;
    // The chance of refusal grows with distance: with stray 10, a distance of 4 refuses 20 in 100
    // and a distance of 10 refuses 50.
    return rnd(100) < f * 50 / stray ? 1 : 0;
}

// Looks two pixels to either side as well, so that decorations keep a little away from the shore.
int rmdry(int x, int y)
{
    const int yy = clampy(y);
    for (int dx = -2; dx <= 2; dx += 2)
        if (rmh[rmidx(clampx(x + dx), yy)] < rm.sealevel) return 0;
    return 1;
}

namespace {

// Sprite, size and ground disc of a placed decoration by its category.
void dressdecoration(int i, int k, float d, int winter, int start)
{
    const int x = rmtree.x[i], y = rmtree.y[i];
    auto noise = [] { return rmnoisef(0); };
    // From 0 up the category is the sprite itself; the negative ones handled below pick a sprite
    // at random from a range.
    int spr = k;
    float size = d;
    // Noise from 0 to 1 scales the tree disc from 0.4 to 1.6 times d, and the cave disc from 0.75
    // to 1.25 times.
    auto treedisc = [&](float n) { rmdisc(x, y, d * ((n - 0.5f) * 1.2f + 1), 70, 89, 34, 5); };
    auto cavedisc = [&](float m) { rmdisc(x, y, d * ((m - 0.5f) * 0.5f + 1), 121, 120, 94, 5); };
    switch (k) {
    case -1:
        spr = winter ? 34 + rnd(6) : 22 + rnd(6);
        size = 0.75f * d;
        treedisc(noise());
        break;
    case -2:
        spr = rnd(100) < 33 ? 50 : 46 + rnd(2);
        treedisc(noise());
        break;
    case -3:
        spr = winter ? 40 + rnd(5) : 28 + rnd(5);
        treedisc(noise());
        break;
    case -4:
        spr = rnd(6);
        // One in a hundred takes a rarer sprite, 6 to 8. Sprites 0 to 3 are set at half size, as
        // in DrawMountains.
        if (rnd(100) < 1) spr = 6 + rnd(3);
        if (spr <= 3) size = d / 2;
        rmdisc(x, y, 0.75f * d * ((noise() - 0.5f) * 1.2f + 1), 104, 96, 88, 50);
        break;
    case -6:
        // Works out at 80 in 100 for sprite 63, 13 for 67 or 68, and 7 for 64 to 66.
        if (rnd(100) < 80) {
            spr = 63;
        } else if (rnd(100) > 34) {
            spr = 67 + rnd(2);
            size = 0.3f * d + (noise() - 0.5f) * 0.15f * d;
        } else {
            spr = 64 + rnd(3);
            size = 0.5f * d + (noise() - 0.5f) * 0.2f * d;
        }
        cavedisc(noise());
        break;
    case -7:
        spr = rnd(100) > 74 ? 71 : 70;
        // The draw above is taken in winter too, so both looks use up the same numbers.
        if (winter) spr = NOWINTERLOOK;
        break;
    case -8:
        spr = rnd(100) > 74 ? 73 + rnd(2) : 72;
        break;
    case -9:
        spr = 67 + rnd(2);
        break;
    case -10:
        spr = 49;
        size = d / 2;
        rmdisc(x, y, d * ((noise() - 0.5f) * 0.5f + 1), 103, 81, 74, 5);
        // Entries of this call and before make room within 0.1 d, those from before the call
        // within 0.2 d. The limit i - 1 spares the entry being dressed.
        clearrmtrees(x, y, 0.1f * d, i - 1);
        clearrmtrees(x, y, 0.2f * d, start);
        break;
    case -11:
        spr = winter ? 82 + rnd(3) : 79 + rnd(3);
        break;
    case -12:
    case -13:
    case -14:
    case -15:
    case -16: {
        static constexpr int base[5] = {85, 89, 0, 87, 95};
        static constexpr int span[5] = {4, 6, 4, 2, 3};
        static constexpr float vary[5] = {0.15f, 0.75f, 0.5f, 0.15f, 0.5f};
        // Turns -12 to -16 into table index 0 to 4. Category -13, for one, gives sprites 89 to 94
        // at 0.625 to 1.375 times d.
        const int c = -12 - k;
        spr = base[c] + rnd(span[c]);
        size = d * (1 + (noise() - 0.5f) * vary[c]);
        cavedisc(noise());
        break;
    }
    case 48:
        if (winter) rmdisc(x, y, 1.5f * d * ((noise() - 0.5f) * 1.2f + 1), 135, 140, 130, 25);
        else rmdisc(x, y, d * ((noise() - 0.5f) * 0.5f + 1), 103, 125, 51, 5);
        break;
    default:
        if (k >= 52 && k <= 60) {
            const float half = k == 52 ? 1.0f : 0.5f;
            rmdisc(x, y, half * d * ((noise() - 0.5f) * 0.5f + 1), 255, 255, 255, 10);
            // Clears only what stood here before the call, so the pieces of one group do not
            // remove each other.
            clearrmtrees(x, y, 0.4f * d, start);
        } else if (k >= 0 && k <= 21) {
            rmdisc(x, y, d * ((noise() - 0.5f) * 0.5f + 1), 104, 96, 88, 50);
        }
        break;
    }
    rmtree.spr[i] = static_cast<int16_t>(spr);
    rmtree.size[i] = static_cast<int16_t>(size);
}

}  // namespace

void drawforest(int p, int x, int y, int side, int count, int category, float size, int stray, int flag,
                int winter, int cluster, float spread)
{
    if (settings.mapnospr) return;
    dbg3("drawforest lnr %d wintermap %d, high %d\n", p, winter, rmtree.highest);
    // Entries up to this index are older than the call; dressdecoration needs the limit to tell
    // them from its own group.
    const int start = rmtree.highest;
    int px = x, py = y, incluster = 0;
    // count is the number of tries. A refused spot is not tried again, so fewer decorations may
    // result.
    for (int a = 0; a < count; a++) {
        if (incluster > 0) {
            // Within a cluster each spot is a step from the previous one, even if that was
            // refused, so the cluster can drift. A size of 40 with spread 0.5 steps from -10 to 9
            // pixels on each axis.
            const int s = static_cast<int>(size * spread);
            px = static_cast<int>(static_cast<float>(px + rnd(s)) - size * spread / 2);
            py = static_cast<int>(static_cast<float>(py + rnd(s)) - size * spread / 2);
            incluster--;
        } else {
            px = x - side / 2 + rnd(side);
            py = y - side / 2 + rnd(side);
            if (cluster > 0) incluster = dnsum(cluster, 2);
        }
        px = wrapif(px, rm.w, rm.hwrap);
        py = wrapif(py, rm.h, rm.vwrap);
        // A flag other than 0 places the decoration without either test, and so without the draws
        // of treerefused.
        if (flag == 0 && (!rmdry(px, py) || treerefused(px, py, p, stray))) continue;
        const int i = newrmtree();
        if (i < 0) {
            mess("*** out of rmtree\n");
            return;
        }
        rmtree.x[i] = px;
        rmtree.y[i] = py;
        rmtree.size[i] = static_cast<int16_t>(size);
        rmtree.flag[i] = static_cast<uint8_t>(flag);
        dressdecoration(i, category, size, winter, start);
    }
}

void plantclump(int p, int x, int y, int side, int rows, int sprite, float g, int stray, int winter)
{
    if (settings.mapnospr) return;
    const int start = rmtree.highest;
    int u = 0, v = 0;
    // Looks for a dry spot that is accepted. After 1001 failures the last one is used, and the
    // tests in the planting loop then decide plant by plant.
    for (int t = 0; t < 1001; t++) {
        u = rmwrapx(x - side / 2 + rnd(side));
        v = rmwrapy(y - side / 2 + rnd(side));
        if (rmdry(u, v) && !treerefused(u, v, p, stray)) break;
    }
    // Moves from the middle of the clump to its upper left corner: 4 rows at size 20 move 12
    // pixels back.
    const float back = 0.15f * static_cast<float>(rows) * g;
    const float gx = static_cast<float>(rmwrapx(static_cast<int>(static_cast<float>(u) - back)));
    float cy = static_cast<float>(rmwrapy(static_cast<int>(static_cast<float>(v) - back)));
    float cx = gx;
    const float s = 0.18f * g;
    // 4 rows give 5 * 3 = 15 tries. The separate case keeps a single row from giving 0.
    const int n = rows < 2 ? rows + 1 : (rows + 1) * (rows - 1);
    for (int j = 0; j < n; j++) {
        const int i = newrmtree();
        if (i < 0) continue;
        // Every (rows + 1)th try returns to the left edge and starts the next line; with 4 rows
        // these are tries 4, 9 and 14.
        if (j % (rows + 1) == rows) {
            cx = gx;
            cy += s + 0.1f * g * rmnoisef(0);
        } else {
            cx += s;
        }
        // Cutting to whole pixels at every step shortens the spacing: at size 20, s is 3.6 but the
        // plants advance by 3.
        cx = static_cast<float>(rmwrapx(static_cast<int>(cx)));
        cy = static_cast<float>(rmwrapy(static_cast<int>(cy)));
        const int qx = static_cast<int>(cx), qy = static_cast<int>(cy);
        if (!rmdry(qx, qy) || treerefused(qx, qy, p, stray)) {
            // The entry is still the newest, so it can be returned without leaving a hole. The
            // grid position has moved on all the same.
            givetback();
            continue;
        }
        const float a = rmnoisef(0), b = rmnoisef(0), c = rmnoisef(0);
        // Shifts the plant off the grid by up to 0.075 g each way. The next plant still counts
        // from cx and cy, so the shifts do not add up.
        rmtree.x[i] = static_cast<int32_t>(cx + (a - 0.5f) * 0.15f * g);
        rmtree.y[i] = static_cast<int32_t>(cy + (b - 0.5f) * 0.15f * g);
        rmtree.size[i] = static_cast<int16_t>(g + (c - 0.5f) * 0.25f * g);
        rmtree.spr[i] = static_cast<int16_t>(sprite);
        if (sprite == 48 && !winter && rmnoisef(1) < 0.5f)
            rmdisc(qx, qy, g * ((rmnoisef(0) - 0.5f) * 0.5f + 1), 103, 125, 51, 8);
    }
    // A winter field is a white plain: the clump was drawn all the same, so
    // the rest of the map takes the same numbers in both looks.
    if (winter)
        while (rmtree.highest > start) givetback();
}

// Tells whether another mountain province lies d or d / 2 pixels away along an axis, with bit 1 or
// 32 set in the flags between the two. A d of 1 halves to 0, which only meets the province itself
// and finds nothing.
int nearmountborder(int x, int y, int d)
{
    const int c = rmownerat(x, y);
    if (c <= 0 || c >= MAXLAND || !(landmap[c].terrain & tmask(tb_mountains))) return 0;
    d = std::max(d, 1);
    for (int pass = 0; pass < 2; pass++, d /= 2) {
        const int pts[4][2] = {{x + d, y}, {x - d, y}, {x, y + d}, {x, y - d}};
        for (const auto &pt : pts) {
            const int o = rmownerat(pt[0], pt[1]);
            if (o <= 0 || o == c || o >= MAXLAND || !(landmap[o].terrain & tmask(tb_mountains))) continue;
            if (nbrflags(c, o) & (1 | 32)) return 1;
        }
    }
    return 0;
}

void DrawMountains(int progress)
{
    timer_start();
    const float c = std::max(rm.mindist, 4.0f);
    // Chance out of 2500 for each pixel tried: a mindist of 50 gives 88, while at the minimum of 4
    // it is 13750 and every pixel passes.
    const float chance = std::max(220000.0f / (c * c), 1.0f);
    for (int y = 0; y < rm.h; y++) {
        checkkillfile();
        rmprogress(progress, 100 * y / rm.h, "Sprinkling rocks");
        // Starting at y & 1 tries the pixels of a chessboard pattern, half of the picture.
        for (int x = y & 1; x < rm.w; x += 2) {
            const int o = rmowner[rmidx(x, y)];
            if (o <= 0 || o >= MAXLAND) continue;
            const uint64_t t = landmap[o].terrain;
            if ((t & tmask(TB_HIDDEN)) || !(t & tmask(tb_mountains))) continue;
            const int cold = getscale(o, sc_cold);
            if (static_cast<float>(rnd(2500)) >= chance) continue;
            const float n = rmnoisef(0);
            // The probing distance varies from half to all of 0.22 c: with c = 50 and n = 0.5 it
            // is 8. The sprite setting is tested after the draws above.
            if (!nearmountborder(x, y, static_cast<int>((n + 1) * 0.5f * c * 0.22f)) || settings.mapnospr) continue;
            const int i = newrmtree();
            if (i < 0) continue;
            rmtree.x[i] = x;
            rmtree.y[i] = y;
            int spr;
            if (rnd(100) > 84) {
                const int t7 = rnd(7);
                spr = 4 + t7;
                // Sprite 10 never comes out, and 7 only through this second draw, which makes it
                // rarer than the other large ones.
                if (t7 == 3 || t7 == 6) spr = 4 + rnd(6);
            } else {
                spr = rnd(4);
            }
            int size = static_cast<int>(0.9f * c);
            if (spr <= 3) size /= 2;
            rmtree.spr[i] = static_cast<int16_t>(spr);
            rmtree.size[i] = static_cast<int16_t>(size);
            // Cold provinces get the rock without its ground disc.
            if (cold < 1) rmdisc(x, y, 0.6f * c * ((rmnoisef(0) - 0.5f) * 0.25f + 1), 104, 96, 88, 50);
        }
    }
    timer_stop("DrawMountains");
}
