/*
 * Colours provinces on a plane's shown picture in a way that can be undone, and changes the border
 * image with a colour-following filler and a round pencil. keeppicture reserves the kept copy,
 * keeprows fills a row of it just before CP or CAP blends into that row, and restorepicture copies
 * the coloured rectangle back. Colours are read through getmappixel, which falls back on the shown
 * row while that row is uncopied, so keeppicture has to run before the first blend. Two rectangles
 * per plane carry the state: shownrect holds what a restore must undo, staletex what the textures
 * no longer match.
 */
#include "map/edit/editpic.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "map/border/borderimg.h"
#include "map/picture/bigmap.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"

std::array<editpicrec, MAXPLANES> editpic{};
int barriercol[3][4] = {{-999, -999, -999, -999}, {-999, -999, -999, -999}, {-999, -999, -999, -999}};
int nextbarrier = 0;
dirtyrect editdirty;
std::array<dirtyrect, MAXPLANES> shownrect{};
std::array<dirtyrect, MAXPLANES> staletex{};
std::array<std::array<uint8_t, 3>, 1990> provcolour{};

namespace {
// Province that CP coloured last, -1 for none; it decides whether CP may limit its scan to
// editdirty.
int lasthighlight = -1;
}

void unsetbarriers()
{
    for (auto &c : barriercol)
        for (int &v : c) v = -999;
    nextbarrier = 0;
}

void pickbarrier(int x, int y)
{
    uint8_t c[4];
    if (!getmappixel(x, y, c)) return;
    for (int k = 0; k < 4; k++) barriercol[nextbarrier][k] = c[k];
    // The slots go round 0, 1, 2, so a fourth pick replaces the oldest colour.
    nextbarrier = (nextbarrier + 1) % 3;
}

int keeppicture(int p)
{
    if (p < 0 || p >= MAXPLANES) return 0;
    editpicrec &e = editpic[p];
    if (e.rgba) return 1;
    const bigmaprec &b = bigmap[p];
    if (!b.rgba || b.width < 1 || b.height < 1) return 0;
    const long long n = static_cast<long long>(b.width) * b.height * 4;
    // Untouched, the block takes no memory: the rows come when coloured.
    e.rgba = static_cast<uint8_t *>(mymalloc(n));
    e.w = b.width;
    e.h = b.height;
    e.kept.assign(static_cast<size_t>(b.height), 0);
    // The picture as it stands now becomes the base of the copy, so nothing counts as coloured
    // yet.
    shownrect[p] = dirtyrect{};
    return 1;
}

namespace {

// Whether row y of the kept picture holds the copy.
bool rowkept(const editpicrec &e, int y) { return e.kept.empty() || e.kept[static_cast<size_t>(y)]; }

}  // namespace

void keeprows(int p, int y0, int y1)
{
    if (p < 0 || p >= MAXPLANES) return;
    editpicrec &e = editpic[p];
    const bigmaprec &b = bigmap[p];
    // Both buffers are addressed with the same row length, so a picture of another size cannot be
    // copied.
    if (!e.rgba || e.kept.empty() || !b.rgba || b.width != e.w || b.height != e.h) return;
    const size_t line = static_cast<size_t>(e.w) * 4;
    for (int y = std::max(y0, 0); y <= std::min(y1, e.h - 1); y++) {
        // Copied once only: a second copy would store blended pixels as the original ones.
        if (e.kept[static_cast<size_t>(y)]) continue;
        std::memcpy(e.rgba + y * line, b.rgba + y * line, line);
        e.kept[static_cast<size_t>(y)] = 1;
    }
}

int restorepicture(int p)
{
    if (p < 0 || p >= MAXPLANES) return 0;
    const editpicrec &e = editpic[p];
    bigmaprec &b = bigmap[p];
    if (!e.rgba || !b.rgba || b.width != e.w || b.height != e.h) return 0;
    // Only the coloured rectangle: a whole picture of a large map is tens of
    // megabytes, too much to copy in every frame that paints.
    dirtyrect &d = shownrect[p];
    const int x0 = std::max(d.x0, 0), x1 = std::min(d.x1, e.w - 1);
    const int y0 = std::max(d.y0, 0), y1 = std::min(d.y1, e.h - 1);
    // An empty rectangle has x0 > x1 and copies nothing, but the call still answers 1.
    if (x0 <= x1)
        for (int y = y0; y <= y1; y++) {
            // A row never copied was never coloured.
            if (!rowkept(e, y)) continue;
            const size_t at = (static_cast<size_t>(y) * e.w + x0) * 4;
            std::memcpy(b.rgba + at, e.rgba + at, static_cast<size_t>(x1 - x0 + 1) * 4);
        }
    // Restoring changes the shown pixels too, so their textures go stale; this has to read d
    // before it is emptied.
    widenrect(staletex[p], d.x0, d.y0, d.x1, d.y1);
    d = dirtyrect{};
    return 1;
}

void freekeptpictures()
{
    for (auto &e : editpic) {
        if (e.rgba) myfree(e.rgba);
        e = editpicrec{};
    }
    shownrect.fill(dirtyrect{});
    staletex.fill(dirtyrect{});
    lasthighlight = -1;
}

int getmappixel(int x, int y, uint8_t rgba[4])
{
    const int p = activeplane;
    if (p < 0 || p >= MAXPLANES) return 0;
    const editpicrec &e = editpic[p];
    if (!e.rgba || x < 0 || y < 0 || x >= e.w || y >= e.h) return 0;
    const long long at = (static_cast<long long>(y) * e.w + x) * 4;
    if (rowkept(e, y)) {
        std::memcpy(rgba, e.rgba + at, 4);
        return 1;
    }
    // Not yet copied: the shown row is still the picture's own.
    const bigmaprec &b = bigmap[p];
    if (!b.rgba || b.width != e.w || b.height != e.h) return 0;
    std::memcpy(rgba, b.rgba + at, 4);
    return 1;
}

namespace {

// The largest difference among the four components, not their sum: (10, 20, 30, 255) against (12,
// 15, 30, 255) gives 5.
int colourdiff(const uint8_t *a, const uint8_t *b)
{
    int d = 0;
    for (int k = 0; k < 4; k++) d = std::max(d, std::abs(a[k] - b[k]));
    return d;
}

int barrierdiff(const uint8_t *c, const int *bar)
{
    int d = 0;
    for (int k = 0; k < 4; k++) d = std::max(d, std::abs(c[k] - bar[k]));
    return d;
}

// One step of a walk: -1, 0 or 1, drawn once more when it goes against the
// walk's leaning.
int walkstep(int lean, int against)
{
    int s = rndn(3) - 1;
    if (lean && s == against) s = rndn(3) - 1;
    return s;
}

}  // namespace

// Runs walks of at most 500 steps from (x, y). A walk ends when it claims a pixel, leaves the
// picture, meets too great a colour change or comes near a barrier colour, so the result is never
// above walks.
int smartfill(int x, int y, int lnr, int walks, int tolerance)
{
    uint8_t ref[4];
    if (!getmappixel(x, y, ref)) return 0;
    int claimed = 0;
    for (int w = 0; w < walks; w++) {
        // The previous walk left ref at the colour of its last pixel; each walk starts again from
        // the colour of (x, y).
        getmappixel(x, y, ref);
        // The walk leans away from one side: 0 west, 1 east, 2 up, 3 down,
        // 4 none, so that walks from one point spread instead of circling.
        const int dir = rndn(5);
        int cx = x, cy = y;
        for (int step = 0; step < 500; step++) {
            const int nx = cx + walkstep(dir == 0 || dir == 1, dir == 0 ? -1 : 1);
            const int ny = cy + walkstep(dir == 2 || dir == 3, dir == 2 ? -1 : 1);
            // Standing still is no step: it would claim the pixel the walk
            // stands on whatever the colours around it.
            if (nx == cx && ny == cy) continue;
            uint8_t c[4];
            if (!getmappixel(nx, ny, c)) break;
            // ref is the pixel the walk stands on, not the start, so a walk can follow a slow
            // shading far from the first colour while a sudden edge stops it.
            if (colourdiff(c, ref) > tolerance + rndn(tolerance / 2)) break;
            bool stop = false;
            for (const auto &bar : barriercol) {
                // pickbarrier sets all four components at once, so the first one tells whether the
                // slot is in use.
                if (bar[0] == -999) continue;
                // The limit is drawn anew for each test: a difference under 10 always stops the
                // walk, one of 19 or more never does, and those between stop it sometimes.
                if (barrierdiff(c, bar) < rndn(10) + 10) {
                    stop = true;
                    break;
                }
            }
            if (stop) break;
            cx = nx;
            cy = ny;
            std::memcpy(ref, c, 4);
            const int v = getborderpix(activeplane, cx, cy);
            // Pixels the province already owns are walked through, so claims fall at the edge of
            // its area.
            if (v == lnr) continue;
            setborderpix(activeplane, cx, cy, lnr);
            claimed++;
            break;
        }
    }
    return claimed;
}

int paintdisc(int x, int y, int radius, int lnr)
{
    const int p = activeplane;
    if (p < 0 || p >= MAXPLANES || !bigmap[p].border) return 0;
    const int w = bigmap[p].borderw, h = bigmap[p].borderh, wrap = plane[p].wrap;
    int changed = 0;
    for (int j = y - radius; j <= y + radius; j++)
        for (int i = x - radius; i <= x + radius; i++) {
            // Measured before wrapping, so the disc stays round across a seam. Radius 1 covers 5
            // pixels.
            if ((i - x) * (i - x) + (j - y) * (j - y) > radius * radius) continue;
            int px = i, py = j;
            // The remainder of a negative number is negative in C++, hence the added w: with w =
            // 100, -3 becomes 97.
            if (wrap & 1) px = ((px % w) + w) % w;
            if (wrap & 2) py = ((py % h) + h) % h;
            if (px < 0 || py < 0 || px >= w || py >= h) continue;
            // Skipping owned pixels keeps the count to real changes, also when a wrapped disc
            // reaches one pixel twice.
            if (getborderpix(p, px, py) == lnr) continue;
            setborderpix(p, px, py, lnr);
            changed++;
        }
    return changed;
}

void widendirty(int x, int y)
{
    dirtyrect &d = editdirty;
    // The first point replaces the empty rectangle; taking minimum and maximum with its 1 and 0
    // corners would pull in the top left of the picture.
    if (d.x0 > d.x1) {
        d.x0 = d.x1 = x;
        d.y0 = d.y1 = y;
        return;
    }
    d.x0 = std::min(d.x0, x);
    d.x1 = std::max(d.x1, x);
    d.y0 = std::min(d.y0, y);
    d.y1 = std::max(d.y1, y);
}

void widenrect(dirtyrect &r, int x0, int y0, int x1, int y1)
{
    if (x0 > x1 || y0 > y1) return;
    if (r.x0 > r.x1) {
        r = {x0, y0, x1, y1};
        return;
    }
    r.x0 = std::min(r.x0, x0);
    r.y0 = std::min(r.y0, y0);
    r.x1 = std::max(r.x1, x1);
    r.y1 = std::max(r.y1, y1);
}

void forgethighlight()
{
    lasthighlight = -1;
    editdirty = dirtyrect{};
}

// Blends into whatever is shown now, so a second call without restorepicture in between makes the
// colour stronger.
void CP(int lnr, int r, int g, int b, int s)
{
    const int p = activeplane;
    fatalif(p < 0 || p >= MAXPLANES || !bigmap[p].rgba, "CP: no bigmapadr");
    bigmaprec &m = bigmap[p];
    int x0 = 0, y0 = 0, x1 = m.width - 1, y1 = m.height - 1;
    // The same province again: only the part touched since needs a scan, so x from 200 to 300 is
    // searched from 150 to 350. With an empty rectangle the whole picture is scanned, as for a new
    // province.
    if (lnr == lasthighlight && editdirty.x0 <= editdirty.x1) {
        x0 = std::max(0, editdirty.x0 - 50);
        y0 = std::max(0, editdirty.y0 - 50);
        x1 = std::min(m.width - 1, editdirty.x1 + 50);
        y1 = std::min(m.height - 1, editdirty.y1 + 50);
    } else if (lnr != lasthighlight) {
        editdirty = dirtyrect{};
        lasthighlight = lnr;
    }
    if (!m.border) {
        mess("*** no borders for plane %d\n", p);
        return;
    }
    // The border image may be smaller than the picture, and row[x] must stay inside it.
    x1 = std::min(x1, m.borderw - 1);
    y1 = std::min(y1, m.borderh - 1);
    const int col[3] = {r, g, b};
    dirtyrect done;
    for (int y = y0; y <= y1; y++) {
        // The row of the border image read straight: this scan covers the
        // whole picture each time another province is highlighted.
        const int16_t *row = m.border + static_cast<long long>(y) * m.borderw;
        bool kept = false;
        for (int x = x0; x <= x1; x++) {
            if (row[x] != lnr) continue;
            // Once per row and before its first blend; rows without a pixel of the province are
            // not copied.
            if (!kept) keeprows(p, y, y), kept = true;
            uint8_t *px = m.rgba + (static_cast<long long>(y) * m.width + x) * 4;
            // s = 0 leaves the pixel and s = 255 replaces it; 100 blended with 200 at s = 128
            // gives 38300 / 255 = 150. The fourth component is left alone.
            for (int k = 0; k < 3; k++) px[k] = static_cast<uint8_t>((px[k] * (255 - s) + col[k] * s) / 255);
            widenrect(done, x, y, x, y);
        }
    }
    widenrect(editdirty, done.x0, done.y0, done.x1, done.y1);
    widenrect(shownrect[p], done.x0, done.y0, done.x1, done.y1);
    widenrect(staletex[p], done.x0, done.y0, done.x1, done.y1);
}

void CAP(int a)
{
    const int p = activeplane;
    fatalif(p < 0 || p >= MAXPLANES || !bigmap[p].rgba, "CAP: no bigmapadr");
    bigmaprec &m = bigmap[p];
    if (!m.border) return;
    // All rows are kept at once here, without first looking for province pixels in them.
    keeprows(p, 0, std::min(m.height, m.borderh) - 1);
    for (int y = 0; y < m.height && y < m.borderh; y++)
        for (int x = 0; x < m.width && x < m.borderw; x++) {
            const int l = m.border[static_cast<long long>(y) * m.borderw + x];
            if (l < 1 || l >= MAXLAND) continue;
            uint8_t *px = m.rgba + (static_cast<long long>(y) * m.width + x) * 4;
            for (int k = 0; k < 3; k++) px[k] = static_cast<uint8_t>((provcolour[l][k] * a + px[k] * (255 - a)) / 255);
        }
    const int w = std::min(m.width, m.borderw), h = std::min(m.height, m.borderh);
    // Marks the whole overlap of picture and border image instead of tracking single pixels, so
    // the next restore copies all of it.
    widenrect(shownrect[p], 0, 0, w - 1, h - 1);
    widenrect(staletex[p], 0, 0, w - 1, h - 1);
}

// Takes 1990 * 3 = 5970 draws from rndn, the source smartfill uses too.
void drawprovcolours()
{
    for (auto &c : provcolour)
        for (auto &v : c) v = static_cast<uint8_t>(rndn(255));
}
