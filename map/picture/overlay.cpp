#include "map/picture/overlay.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "map/border/borderimg.h"
#include "map/gen/workq.h"
#include "map/picture/bigmap.h"
#include "map/picture/maptex.h"
#include "media/image/pixops.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "world/game/settings.h"
#include "world/host/hostquery.h"
#include "world/nations/nation.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/tables/worldrecs.h"

int overlaymode = overlay_none;

namespace {

// The changed blocks of each plane's overlay, a row of blocks per band of
// OVBLOCK rows: the map work threads each mark their own bands.
struct changemarks {
    int cols = 0, rows = 0;
    std::vector<uint8_t> m;
};
std::array<changemarks, 10> changes;

changemarks *marksof(int p) { return p >= 0 && p < static_cast<int>(changes.size()) ? &changes[p] : nullptr; }

void markall(int p, int w, int h)
{
    changemarks *c = marksof(p);
    if (!c) return;
    c->cols = (std::max(w, 0) + OVBLOCK - 1) / OVBLOCK, c->rows = (std::max(h, 0) + OVBLOCK - 1) / OVBLOCK;
    c->m.assign(static_cast<size_t>(c->cols) * c->rows, 1);
}

void markblock(changemarks &c, int x, int y)
{
    const int bx = x / OVBLOCK, by = y / OVBLOCK;
    if (bx < c.cols && by < c.rows) c.m[static_cast<size_t>(by) * c.cols + bx] = 1;
}

// What a plane's history overlay was painted from, so that a later month
// repaints only the pixels of provinces that changed hands. A pixel's
// colour follows from its province's holder, the holder of the province
// across the nearest border and the distance to that border; the two
// provinces of each run of pixels in a row are kept, and a month repaints
// the runs where either holder changed. The runs follow the border caches
// and are made again with them (they live as long as the overlay buffer).
struct pixrun {
    uint16_t x0, x1;  // x1 included
    int16_t h, k1;
};
struct monthpaint {
    int w = 0, h = 0;
    std::vector<std::vector<pixrun>> rows;  // each band's job fills its own rows
    std::vector<uint8_t> rowmade;
    std::array<int16_t, MAXLAND> painted{};  // the holders the buffer shows
    std::array<int16_t, MAXLAND> now{};      // the holders of the month being painted
    std::array<uint8_t, MAXLAND> changed{};
    std::array<std::array<float, 3>, MAXNATIONS> colours{};
    bool valid = false;        // painted and colours describe the buffer
    bool incremental = false;  // this painting repaints changed runs only
    int turn = -1;             // the month prepared for the band jobs
};
std::array<monthpaint, MAXPLANES> months;

monthpaint *monthsof(int p) { return p >= 0 && p < MAXPLANES ? &months[p] : nullptr; }

void forgetmonths(int p, int w, int h)
{
    monthpaint *m = monthsof(p);
    if (!m) return;
    m->w = w, m->h = h;
    m->rows.assign(static_cast<size_t>(std::max(h, 0)), {});
    m->rowmade.assign(static_cast<size_t>(std::max(h, 0)), 0);
    m->valid = m->incremental = false;
    m->turn = -1;
}

bool samecolours(const monthpaint &m)
{
    for (int n = 0; n < MAXNATIONS; n++)
        for (int c = 0; c < 3; c++)
            if (m.colours[n][c] != nation[n].colours[c]) return false;
    return true;
}

// The runs of row y: stretches of pixels with the same province and the
// same province across the nearest border. Pixels of no province are
// always clear and have none.
void makerow(const bigmaprec &b, monthpaint &m, int y)
{
    std::vector<pixrun> &r = m.rows[static_cast<size_t>(y)];
    r.clear();
    if (y < b.borderh) {
        const int n = std::min(b.borderw, b.overlayw);
        const size_t row = static_cast<size_t>(y) * b.borderw;
        for (int x = 0; x < n;) {
            const int16_t h = b.border[row + x], k1 = b.bordland[row + x];
            int e = x + 1;
            while (e < n && b.border[row + e] == h && b.bordland[row + e] == k1) e++;
            if (h >= 1 && h < MAXLAND) r.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(e - 1), h, k1});
            x = e;
        }
    }
    m.rowmade[static_cast<size_t>(y)] = 1;
}

int ownernow(int, int lnr) { return lnr >= 0 && lnr < MAXLAND ? land[lnr].owner : 0; }

void paintrows(int p, int first, int last, int turn, bool prepared);

// The work queue hands a job four values: plane, first row, last row, turn.
void overlayjob(int a, int b, int c, int d) { paintrows(a, b, c, d, true); }

void paintdominion(bigmaprec &b, int p, int first, int last)
{
    const int P = b.ovplayer;
    const uint8_t *dc = gameinfo.planedomcol[p];
    std::array<uint16_t, 256> pal;
    for (int a = 0; a < 256; a++) pal[a] = pack4444(dc[0], dc[1], dc[2], a);
    const int base = dc[3];
    const int w = b.overlayw;
    for (int y = first; y <= last; y++)
        for (int x = 0; x < w; x++) {
            int h = 0, k1 = -1, k2 = -1, d1 = 0, d2 = 0;
            if (x < b.borderw && y < b.borderh) {
                const size_t i = static_cast<size_t>(y) * b.borderw + x;
                h = b.border[i];
                k1 = b.bordland[i], k2 = b.bordland2[i];
                d1 = static_cast<int8_t>(b.borddist[i]), d2 = static_cast<int8_t>(b.borddist2[i]);
            }
            if (h < 0 || h >= MAXLAND || fd(P, h) <= 0) continue;
            int d;
            if ((k1 < 0 || k1 >= MAXLAND || fd(P, k1) < 1) && d1 >= 0) {
                d = d1;
            } else {
                d = -1;
                if (k2 > 0 && k2 < MAXLAND && fd(P, k2) < 1) d = d2;
            }
            const int a = d >= 0 ? std::max(base, 220 - 8 * d) : base;
            b.overlay[static_cast<size_t>(y) * w + x] = pal[std::clamp(a, 0, 255)];
        }
}

// One nation's colours at the sixteen strengths, made as first needed.
struct palette {
    std::array<std::array<uint16_t, 16>, MAXNATIONS> pal;
    std::array<bool, MAXNATIONS> known{};
    uint16_t entry(int nat, int k)
    {
        if (!known[nat]) {
            const float *col = nation[nat].colours;
            for (int i = 0; i < 16; i++)
                pal[nat][i] = pack4444(static_cast<int>(col[0] * 255), static_cast<int>(col[1] * 255),
                                       static_cast<int>(col[2] * 255), 16 * i);
            known[nat] = true;
        }
        return pal[nat][k];
    }
};

// Pixel (x, y) of the month whose holders are owner[].
inline uint16_t historypixel(const bigmaprec &b, const int16_t *owner, palette &pal, int x, int y)
{
    int h = 0, k1 = -1, d1 = 255;
    if (x < b.borderw && y < b.borderh) {
        const size_t i = static_cast<size_t>(y) * b.borderw + x;
        h = b.border[i], k1 = b.bordland[i], d1 = b.borddist[i];
    }
    const int L = h >= 1 && h < MAXLAND ? owner[h] : 0;
    const int M = k1 >= 1 && k1 < MAXLAND ? owner[k1] : 0;
    // Independents and special monsters stay uncoloured.
    if (L > 4 && L < MAXNATIONS) {
        const int k = d1 < 19 && M != L ? (225 - 8 * d1) / 16 : 4;
        return pal.entry(L, std::clamp(k, 0, 15));
    }
    return 0;
}

// Rows first..last for the turn. With the month prepared (m.turn), the
// holders are those worked out once for all bands, and when the buffer
// shows the month before only the runs of changed provinces are painted.
void painthistory(bigmaprec &b, int p, int first, int last, int turn, bool prepared)
{
    const int w = b.overlayw;
    static changemarks none;
    changemarks &c = marksof(p) ? *marksof(p) : none;
    monthpaint *mp = monthsof(p);
    std::array<int16_t, MAXLAND> asked;
    const int16_t *owner = asked.data();
    if (prepared && mp) {
        owner = mp->now.data();
    } else {
        // Each province's owner of the month, asked once per band rather
        // than once per pixel.
        asked[0] = 0;
        for (int l = 1; l < MAXLAND; l++) asked[l] = static_cast<int16_t>(historyowner(turn, l));
    }
    const bool runs = prepared && mp && mp->w == w && mp->h == b.overlayh;
    palette pal;
    for (int y = first; y <= last; y++) {
        uint16_t *row = b.overlay + static_cast<size_t>(y) * w;
        if (runs && !mp->rowmade[static_cast<size_t>(y)]) makerow(b, *mp, y);
        if (runs && mp->incremental) {
            for (const pixrun &r : mp->rows[static_cast<size_t>(y)]) {
                if (!mp->changed[r.h] && !(r.k1 >= 1 && r.k1 < MAXLAND && mp->changed[r.k1])) continue;
                for (int x = r.x0; x <= r.x1; x++) {
                    const uint16_t v = historypixel(b, owner, pal, x, y);
                    if (row[x] != v) row[x] = v, markblock(c, x, y);
                }
            }
            continue;
        }
        for (int x = 0; x < w; x++) {
            const uint16_t v = historypixel(b, owner, pal, x, y);
            // The month before is still there: only what changed is marked.
            if (row[x] != v) row[x] = v, markblock(c, x, y);
        }
    }
}

void paintrows(int p, int first, int last, int turn, bool prepared)
{
    if (p < 0 || p >= MAXPLANES) return;
    bigmaprec &b = bigmap[p];
    if (!b.overlay) return;
    first = std::max(first, 0), last = std::min(last, b.overlayh - 1);
    if (b.ovmode == overlay_dominion) paintdominion(b, p, first, last);
    else if (b.ovmode == overlay_history) painthistory(b, p, first, last, turn, prepared && months[p].turn == turn);
}

}  // namespace

historyownerfn historyowner = ownernow;

int overlayblockchanged(int p, int bx, int by)
{
    const changemarks *c = marksof(p);
    if (!c || bx < 0 || by < 0 || bx >= c->cols || by >= c->rows) return 0;
    return c->m[static_cast<size_t>(by) * c->cols + bx];
}

void clearoverlaychanges(int p)
{
    for (int i = 0; i < static_cast<int>(changes.size()); i++)
        if (p == -1 || i == p) std::fill(changes[i].m.begin(), changes[i].m.end(), 0);
}

void paintoverlay(int p, int first, int last, int turn)
{
    // Painted from outside a month's preparation: what the buffer shows is
    // no longer known.
    if (monthpaint *m = monthsof(p)) m->valid = false, m->turn = -1;
    paintrows(p, first, last, turn, false);
}

void updatemapoverlay(int nation, int t, int drop)
{
    if (overlaymode == overlay_none) return;
    if (t == -1) t = turn;
    const int p = activeplane < 0 ? 0 : activeplane;
    if (p >= MAXPLANES) return;
    bigmaprec &b = bigmap[p];
    if (b.overlay && b.ovmode == overlaymode && b.ovplayer == nation && b.ovturn == t) return;
    mess("updatemapoverlay pn%d, p%d t%d mo%d (%dx%d)\n", p, nation, t, overlaymode, b.width, b.height);
    createcoarsemapborder(p);
    const long long n = static_cast<long long>(b.width) * b.height;
    if (b.overlay && (b.overlayw != b.width || b.overlayh != b.height)) {
        myfree(b.overlay);
        b.overlay = nullptr;
    }
    // A history month paints every pixel over the month before; any other
    // painting starts from a clear picture, all of it changed.
    const bool over = b.overlay && b.ovmode == overlay_history && overlaymode == overlay_history;
    if (!b.overlay && n > 0) {
        b.overlay = static_cast<uint16_t *>(mymalloc(n * 2));
        forgetmonths(p, b.width, b.height);
    }
    b.overlayw = b.width, b.overlayh = b.height;
    b.ovmode = overlaymode, b.ovplayer = nation, b.ovturn = t;
    if (b.overlay && !over) std::memset(b.overlay, 0, static_cast<size_t>(n) * 2);
    const changemarks *c = marksof(p);
    if (!over || !c || c->cols != (b.width + OVBLOCK - 1) / OVBLOCK || c->rows != (b.height + OVBLOCK - 1) / OVBLOCK)
        markall(p, b.width, b.height);
    fatalif(!b.borddist || !b.bordland || !b.borddist2 || !b.bordland2, "updmapop: no mapdist");
    fatalif(!b.border, "updmapop: no border");
    monthpaint &mp = months[p];
    const bool history = b.ovmode == overlay_history;
    if (history) {
        if (mp.w != b.overlayw || mp.h != b.overlayh) forgetmonths(p, b.overlayw, b.overlayh);
        mp.now[0] = 0;
        for (int l = 1; l < MAXLAND; l++) mp.now[l] = static_cast<int16_t>(historyowner(t, l));
        mp.incremental = over && mp.valid && samecolours(mp);
        for (int l = 0; l < MAXLAND; l++) mp.changed[l] = mp.now[l] != mp.painted[l];
        mp.turn = t;
    } else {
        mp.valid = false, mp.turn = -1;
    }
    if (settings.nothread) {
        paintrows(p, 0, b.height - 1, t, true);
    } else {
        workrows[11] = overlayjob;
        createworkthreads();
        for (int y = 0; y < b.height; y += 64) postwork(11, p, y, std::min(y + 63, b.height - 1), t);
        waitwork();
    }
    if (history) {
        mp.painted = mp.now;
        for (int n = 0; n < MAXNATIONS; n++)
            for (int c = 0; c < 3; c++) mp.colours[n][c] = ::nation[n].colours[c];
        mp.valid = true;
        mp.turn = -1;
    }
    if (drop) freeoverlaytex(p);
}
