// What the object drawing decides without GL: distances and levels of
// detail of blocks, thinning, the back-to-front order for the camera's
// heading and the variation tables.
#include <algorithm>
#include <cmath>

#include "runtime/rng.h"
#include "scene3d/terrain/terrgrid.h"
#include "scene3d/terrain/terrobj.h"
#include "scene3d/terrain/treeorder.h"

float treescale[256], treebright[256], treerot[256], treejit[256], treejitx[256], treejitz[256];

void filltreevariation()
{
    for (int i = 0; i < 256; i++) {
        float f[8];
        // All eight draws are made before use, so each entry takes the same number from the
        // generator. Draws of 0.5 give scale 1, brightness 0.65, no turn and no jitter.
        for (float &v : f) v = frand();
        treescale[i] = 0.5f + 0.5f * f[0] + 0.5f * f[1];
        treebright[i] = std::min(1.0f, 0.4f + 0.25f * f[2] + 0.25f * f[3]);
        treerot[i] = 360 * f[4] - 180;
        treejit[i] = 0.5f * f[5] - 0.25f;
        treejitx[i] = f[6] - 0.5f;
        treejitz[i] = f[7] - 0.5f;
    }
}

// Compares squares to avoid a root. At level 10, a block 100 cells away lies between 60 and 120
// and gets detail 1.
int treeblocklod(long long d2, int gfxlevel)
{
    struct row {
        int maxlevel;
        long long r0, r1, r2, far;
    };
    static constexpr row rows[] = {
        {6, 30, 70, 70, 70},     {8, 40, 80, 140, 200},    {10, 60, 120, 180, 240},
        {12, 80, 160, 240, 320}, {14, 100, 200, 300, 400}, {1 << 30, 120, 240, 360, 480},
    };
    for (const row &r : rows) {
        // Rows ascend, so the first that fits wins; the last takes all higher levels.
        if (gfxlevel > r.maxlevel) continue;
        if (d2 >= r.far * r.far) return -1;
        if (d2 < r.r0 * r.r0) return 0;
        if (d2 < r.r1 * r.r1) return 1;
        if (d2 < r.r2 * r.r2) return 2;
        return 3;
    }
    return -1;
}

int treethinmask(int kind, int lod)
{
    if (lod <= 0) return 0;
    // Large objects stay whole, then half, then a quarter; small ones are halved at level 1 and
    // gone after it.
    if (terrkind(kind).size >= 1.5f) return lod == 1 ? 0 : (lod == 2 ? 1 : 3);
    return lod == 1 ? 1 : -1;
}

bool drawnobject(int kind)
{
    if (kind < FIRSTOBJKIND || kind >= TERRKINDS) return false;
    const terrobjrec &t = terrkind(kind);
    return t.count != 0 && t.source != src_none && t.source != src_end;
}

// Expects yaw within -180 to 180. At 0 the rows are the outer loop, y rising and x falling; at 90
// the columns are.
treeorder treeorderof(float yaw)
{
    treeorder o;
    o.yup = yaw >= -90 && yaw < 90;
    o.xdown = yaw >= 0 && yaw < 180;
    o.xouter = std::fabs(yaw) > 45 && std::fabs(yaw) < 135;
    return o;
}

// Ends are inclusive, and an empty range visits nothing.
void walkorder(const treeorder &o, int x0, int x1, int y0, int y1, const std::function<void(int, int, int)> &visit)
{
    const int nx = x1 - x0 + 1, ny = y1 - y0 + 1;
    if (nx < 1 || ny < 1) return;
    auto xat = [&](int i) { return o.xdown ? x1 - i : x0 + i; };
    auto yat = [&](int j) { return o.yup ? y0 + j : y1 - j; };
    int c = 0;
    const int outer = o.xouter ? nx : ny, inner = o.xouter ? ny : nx;
    for (int a = 0; a < outer; a++) {
        for (int b = 0; b < inner; b++) {
            if (o.xouter) visit(xat(a), yat(b), c);
            else visit(xat(b), yat(a), c);
            c++;
        }
        c++;  // 9 a line of 8: neighbouring lines thin differently
    }
}

// Must agree with treethinmask: a block of grass alone has nothing from level 2 on, so no list is
// built for it.
int blockhasobjects(int bx, int by, int lod)
{
    for (int y = by * 8; y < by * 8 + 8; y++)
        for (int x = bx * 8; x < bx * 8 + 8; x++) {
            const int k = getterraintile(x, y);
            if (!drawnobject(k)) continue;
            if (lod <= 1 || terrkind(k).size >= 1.5f) return 1;
        }
    return 0;
}

// Adds a margin of 16 cells and needs treebw and treebh set. With minx 100, maxx 150 and 15 blocks
// it gives 10 to 14.
void treeblockrange(int minx, int minz, int maxx, int maxz, int *bx0, int *bx1, int *by0, int *by1)
{
    *bx0 = std::max((minx - 16) / 8, 0);
    *bx1 = std::min(std::max((maxx + 16) / 8, (minx - 16) / 8), treebw - 1);
    *by0 = std::max((minz - 16) / 8, 0);
    *by1 = std::min(std::max((maxz + 16) / 8, (minz - 16) / 8), treebh - 1);
}
