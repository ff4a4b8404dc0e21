/*
 * Runs the painting steps of a map picture, from ground colours and dirt to borders, fading and
 * hidden provinces. Most steps split the picture into bands of rows, which go to the work threads
 * or run directly here. Where a band can change rows of its neighbours, as with dirt circles and
 * fade discs, bands are posted in waves with a wait between them. Shared buffers such as rmfade,
 * bordhere and dirtrowstart are set up before the bands that use them start.
 */
#include "map/paint/drivers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "map/gen/grid.h"
#include "map/gen/rmstate.h"
#include "map/gen/workq.h"
#include "map/paint/paintstate.h"
#include "map/paint/rowjobs.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "runtime/folders.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"

namespace {

// plandirtwaves plans in bands of this height and Dirtify turns band numbers back into rows with
// it, so both must use the same value.
constexpr int BAND = 64;

bool threaded()
{
    return !settings.nothread && workthreadsstarted();
}

bool unknownpixel(int x, int y)
{
    // The owner range is tested first because the number is then used as an index. Pixels without
    // a valid owner count as unknown too.
    const int o = rmowner[rmidx(x, y)];
    return o <= 0 || o >= MAXLAND || (landmap[o].terrain & tmask(TB_HIDDEN)) != 0;
}

// Posts a job of the type for every band of rows (rows in a and b), then
// waits; with the work threads off runs the rows here.
template <typename F>
void overbands(int type, int band, int c, F direct)
{
    if (!threaded()) {
        direct(0, rm.h - 1);
        return;
    }
    // Height 150 with band 64 gives rows 0-63, 64-127 and 128-149. The wait is essential: callers
    // release the data used by the jobs as soon as this returns.
    for (int off = 0; off < rm.h; off += band) postwork(type, off, std::min(off + band - 1, rm.h - 1), c, 0);
    waitwork();
}

}  // namespace

void Height2Col(int progress)
{
    timer_start();
    registerpaintjobs();
    loadgroundpics();
    overbands(5, BAND, 0, [&](int a, int b) { height2colrows(progress, a, b); });
    freegroundpics();
    timer_stop("Height2Col");
}

// Groups bands into waves so that bands of one wave neither reach common rows nor share a noise
// cursor. Each wave is stored as a start index into bands and ends where the next one starts, the
// last at nbands.
void plandirtwaves(int h, float maxradius, int vwrap, dirtwaves *out)
{
    const int n = (h + BAND - 1) / BAND;
    const int reach = static_cast<int>(std::ceil(std::max(maxradius, 0.0f))) + 1;
    // The smallest spacing used between bands of a wave. For radius 20 the reach is 21 and m is
    // (63 + 42) / 64 + 1 = 2: 64 rows lie between such bands, more than the 42 that both reaches
    // add up to.
    const int m = (BAND - 1 + 2 * reach) / BAND + 1;
    // On a map that wraps north-south the last bands meet the first across
    // the seam: each of them paints in a wave of its own.
    const int tail = vwrap ? std::min(m, n) : 0;
    out->nwaves = out->nbands = 0;
    auto addwave = [&] { out->wavestart[out->nwaves++] = out->nbands; };
    // A round holds at most as many bands as there are cursors, so the remainder k %
    // RMNOISECURSORS is different for each of them. Rounds follow each other, which keeps the
    // order of draws from every cursor fixed.
    for (int round = 0; round < n - tail; round += RMNOISECURSORS) {
        const int end = std::min(round + RMNOISECURSORS, n - tail);
        for (int j = 0; j < m && round + j < end; j++) {
            addwave();
            // With m 2 a round yields one wave of bands 0, 2, 4 and so on, then one of 1, 3, 5.
            for (int k = round + j; k < end; k += m) out->bands[out->nbands++] = k;
        }
    }
    for (int k = n - tail; k < n; k++) {
        addwave();
        out->bands[out->nbands++] = k;
    }
}

void Dirtify(int progress)
{
    registerpaintjobs();
    timer_start();
    // Each band of rows scatters its circles from a noise cursor of its own,
    // and bands whose circles may reach the same rows never run together,
    // so the dirt is the same with and without the work threads.
    static dirtwaves plan;
    // mapdirtsize is a percentage of half the province distance: mindist 80 and size 50 give a
    // radius of 20. The plan must be made with the largest radius that can occur.
    const float maxr = rm.mindist * 0.5f * static_cast<float>(std::max(settings.mapdirtsize, 0)) * 0.01f;
    plandirtwaves(rm.h, maxr, rm.vwrap, &plan);
    for (int wv = 0; wv < plan.nwaves; wv++) {
        const int b0 = plan.wavestart[wv], b1 = wv + 1 < plan.nwaves ? plan.wavestart[wv + 1] : plan.nbands;
        for (int i = b0; i < b1; i++) {
            const int k = plan.bands[i];
            const int a = k * BAND, b = std::min(a + BAND - 1, rm.h - 1);
            // The cursor depends on the band alone, not on the thread, and is the same in both
            // branches.
            if (threaded()) postwork(8, a, b, k % RMNOISECURSORS, 0);
            else dirtcirclerows(progress, k % RMNOISECURSORS, a, b);
        }
        // The next wave may touch the same rows, so it must not start earlier.
        if (threaded()) waitwork();
    }
    timer_stop("Dirtify-circles");
    timer_start();
    if (settings.mapnoise > 0 && rm.h > 0) {
        // One raw draw of the cosmetic generator a row, drawn here in row
        // order so that no work thread draws from it.
        dirtrowstart = static_cast<int *>(mymalloc(static_cast<long long>(rm.h) * 4));
        for (int y = 0; y < rm.h; y++) dirtrowstart[y] = seamrand() % RMNOISELEN;
        overbands(6, BAND, 0, [&](int a, int b) { dirtnoiserows(progress, a, b); });
        freeif(dirtrowstart);
        dirtrowstart = nullptr;
    }
    timer_stop("Dirtify-noise");
}

void dirtcircle(int slot, int x, int y, float d, int e, int winter)
{
    const int s = slot & 63;
    // These four values are drawn before the radius test below, so even a circle without size
    // moves the cursor on by the same amount.
    const float a = rmnoisef(s), b = rmnoisef(s), c = rmnoisef(s), q = rmnoisef(s);
    const float k = 0.2f * q + 0.8f;
    auto chan = [&](float draw, float mul, int base) {
        // Worked for red with e 20 and draw 0.75: 30 - 20 = 10, times 1.56 plus 156 is 171. With q
        // 0.5 the common brightness k is 0.9, which gives 153.
        const int v = static_cast<int>(static_cast<float>(static_cast<int>(2.0f * e * draw) - e) * mul + base);
        return std::clamp(static_cast<int>(static_cast<float>(v) * k), 0, 255);
    };
    const int red = chan(a, 1.56f, 156), green = chan(b, 1.35f, 135), blue = chan(c, 1.06f, 106);
    if (!(d > 0)) return;
    const int r = static_cast<int>(d);
    for (int i = -r; i <= r; i++)
        for (int j = -r; j <= r; j++) {
            const float off2 = static_cast<float>(i * i + j * j);
            if (off2 >= d * d) continue;
            const int px = rmwrapx(x + j), py = rmwrapy(y + i);
            if (rmsea(px, py)) continue;
            const float m = rmnoisef(s);
            // Strongest in the middle and falling to nothing at the rim, with noise taking off up
            // to half.
            float str = (d - std::sqrt(off2)) / d * (m + 1) / 2;
            if (winter) str *= 0.5f;
            rmblendpixel(px, py, red, green, blue, static_cast<int>(100 * str));
        }
}

void freebordhere()
{
    freeif(bordhere);
    bordhere = nullptr;
}

void drawborders(int progress, int top)
{
    dbg("drawborders\n");
    registerpaintjobs();
    timer_start();
    // A negative setting asks for a random width, drawn once for the whole map.
    const int p = settings.borderwidth < 0 ? 80 + rnd(40) : settings.borderwidth;
    // Scales with the province distance: p 100 and mindist 100 give a width of 3.
    rmborderwidth = static_cast<float>(p) * 0.03f * rm.mindist * 0.01f;
    freebordhere();
    const long long n = static_cast<long long>(rm.w) * rm.h;
    bordhere = static_cast<uint8_t *>(rmgridalloc(std::max(n, 1LL)));
    rmgridclear(bordhere, std::max(n, 1LL));
    checkkillfile();
    rmprogress(progress, 0, "Calculating borders");
    // Marking is complete in all bands before DB2 starts on any row.
    overbands(3, BAND, 0, [](int a, int b) { markborderrows(a, b); });
    timer_stop("DrawBorders, pre calc");
    timer_start();
    if (!threaded()) {
        DB2(progress, top, 0, rm.h - 1);
    } else {
        // Written out instead of using overbands, because this job takes top as its first argument
        // and the rows after it.
        for (int off = 0; off < rm.h; off += BAND) postwork(7, top, off, std::min(off + BAND - 1, rm.h - 1), 0);
        waitwork();
    }
    timer_stop("DrawBorders, draw rows");
}

// Raises the fade values of unknown pixels around a point, working on every second row and column
// only; FadeUnknownTerr fills in the rest. The steps start at -c, so they meet the even pixels
// only when the whole part of the radius is even, as it is for 150.
void fadedisc(int x, int y, float radius)
{
    const int c = static_cast<int>(radius);
    const int cx = x & ~1, cy = y & ~1;
    for (int dy = -c; dy <= c; dy += 2) {
        int yy = cy + dy;
        if (yy < 0 || yy >= rm.h) {
            if (!rm.vwrap) continue;
            // Wraps once. A disc larger than the map can still land outside, which the next test
            // skips.
            yy += yy < 0 ? rm.h : -rm.h;
            if (yy < 0 || yy >= rm.h) continue;
        }
        for (int dx = -c; dx <= c; dx += 2) {
            const int off2 = dx * dx + dy * dy;
            if (off2 >= c * c) continue;
            int xx = cx + dx;
            if (xx < 0 || xx >= rm.w) {
                if (!rm.hwrap) continue;
                xx += xx < 0 ? rm.w : -rm.w;
                if (xx < 0 || xx >= rm.w) continue;
            }
            if (!unknownpixel(xx, yy)) continue;
            // 255 in the centre, falling evenly to the rim: at distance 75 of radius 150 it is
            // 127.
            const int v = static_cast<int>((radius - std::sqrt(static_cast<float>(off2))) * 255 / radius);
            raisefade(&rmfade[rmidx(xx, yy)], static_cast<int16_t>(v));
        }
    }
}

void FadeUnknownTerr(int progress)
{
    registerpaintjobs();
    timer_start();
    if (!rmhidden) {
        dbg("no unknown provs\n");
        timer_stop("FadeUnknownTerr");
        return;
    }
    makefadesparse();
    const long long n = static_cast<long long>(rm.w) * rm.h;
    rmfade = static_cast<int16_t *>(rmgridalloc(std::max(n, 1LL) * 2));
    std::memset(rmfade, 0, static_cast<size_t>(std::max(n, 1LL)) * 2);
    if (!threaded()) {
        fadeunknownrows(0, rm.h - 1);
    } else {
        // Three waves of bands 300 rows apart: the discs (radius 150) of
        // bands running together meet only across the seam of a map that
        // wraps north-south, where the fade values are raised atomically.
        for (int wave = 0; wave < 3; wave++) {
            for (int off = wave * 150; off < rm.h; off += 450)
                postwork(2, off, std::min(off + 149, rm.h - 1), 0, 0);
            waitwork();
        }
    }
    timer_stop("FadeUnknownTerr, pre2");
    timer_start();
    const int w = rm.w;
    for (int r = 0; r < rm.h; r += 2)
        for (int c = 1; c < w; c += 2) {
            // Odd columns of even rows get the mean of both neighbours; a last column without a
            // right neighbour copies the left one.
            const int16_t l = rmfade[rmidx(c - 1, r)];
            rmfade[rmidx(c, r)] = c + 1 < w ? static_cast<int16_t>((l + rmfade[rmidx(c + 1, r)]) / 2) : l;
        }
    for (int r = 1; r < rm.h; r += 2)
        for (int c = 0; c < w; c++) {
            // Must follow the loop above, since it averages whole even rows, including the columns
            // just filled in.
            const int16_t a = rmfade[rmidx(c, r - 1)];
            rmfade[rmidx(c, r)] = r + 1 < rm.h ? static_cast<int16_t>((a + rmfade[rmidx(c, r + 1)]) / 2) : a;
        }
    timer_stop("FadeUnknownTerr, pre3");
    timer_start();
    if (!threaded()) {
        for (int r = 0; r < rm.h; r++) {
            checkkillfile();
            rmprogress(progress, 100 * r / rm.h, "Fading");
            applyfaderows(r, r);
        }
    } else {
        for (int off = 0; off < rm.h; off += 50) postwork(4, off, std::min(off + 49, rm.h - 1), 0, 0);
        waitwork();
    }
    freeif(rmfade);
    rmfade = nullptr;
    timer_stop("FadeUnknownTerr");
}

void hideunknown(int progress, int pnr)
{
    if (!rmhidden) {
        dbg("hideunknown, no hidden prov\n");
        return;
    }
    dbg("hideunknown\n");
    timer_start();
    char path[folderlen + 40];
    // Testing pnr for a negative value first keeps it from matching a ucplane that is negative
    // too.
    groundpicpath(pnr >= 0 && pnr == ucplane ? gp_cave : gp_unknown, path, sizeof path);
    tiledpic bg = loadtile(path);
    if (!bg.px) {
        timer_stop("HideUnknownTerr");
        return;
    }
    for (int y = 0; y < rm.h; y++) {
        checkkillfile();
        rmprogress(progress, 100 * y / rm.h, "Hiding");
        for (int x = 0; x < rm.w; x++) {
            if (!unknownpixel(x, y)) continue;
            const uint8_t *s = tilepixel(bg, x, y);
            int r = s[0], g = s[1], b = s[2];
            // Pure white is what drawcapitaldots writes to mark a province's position, so a white
            // background pixel becomes 254 to stay distinct from those marks.
            if (r == 255 && g == 255 && b == 255) r = g = b = 254;
            rmsetpixel(x, y, r, g, b, s[3]);
        }
    }
    freetile(bg);
    timer_stop("HideUnknownTerr");
}

void drawcapitaldots()
{
    const int p = rm.genplane;
    if (p < 0 || p >= MAXPLANES) return;
    // Starts at 1 at the lowest, as province 0 is not a real one.
    for (int l = std::max(plane[p].first, 1); l <= plane[p].last && l < MAXLAND; l++) {
        const int x = landmap[l].x, y = landmap[l].y;
        if (x < 0 || y < 0 || x >= rm.w || y >= rm.h) continue;
        rmsetpixel(x, y, 255, 255, 255, 255);
    }
}
