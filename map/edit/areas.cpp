#include "map/edit/areas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "map/border/borderimg.h"
#include "map/edit/editpic.h"
#include "map/graph/graph.h"
#include "map/picture/bigmap.h"
#include "media/image/imgfile.h"
#include "runtime/boxmsg.h"
#include "runtime/exit.h"
#include "runtime/fileops.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"

void (*areasprogress)(const char *text) = nullptr;
void (*areasrefuse)(const char *text) = nullptr;

namespace {

void progress(const char *fmt, int n)
{
    char t[200];
    snprintf(t, sizeof t, fmt, n);
    dbg("%s\n", t);
    if (areasprogress) areasprogress(t);
}

// The size a picture's header gives. The image layer's probe refuses a tga
// whose sides pass its own limit; here such a picture is measured so that
// the player hears why it is refused.
void headersize(const char *path, int *w, int *h)
{
    imgfiletype(path, w, h);
    if (*w > 0 && *h > 0) return;
    uint8_t head[18];
    FILE *f = openregular(path);
    if (!f) return;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (n < sizeof head || head[1] > 1) return;
    const int type = head[2];
    if (type != 2 && type != 3 && type != 10 && type != 11) return;
    *w = head[12] | head[13] << 8;
    *h = head[14] | head[15] << 8;
}

void refuse(const char *text)
{
    if (areasrefuse)
        areasrefuse(text);
    else
        boxmsg("%s", text);
}

// The active plane's border image as a plain view; w = 0 when it has none.
struct bview {
    int16_t *px = nullptr;
    int w = 0, h = 0;
    int p = 0;
    bview()
    {
        p = activeplane;
        if (p < 0 || p >= MAXPLANES || !bigmap[p].border) return;
        px = bigmap[p].border;
        w = bigmap[p].borderw;
        h = bigmap[p].borderh;
    }
    long long n() const { return static_cast<long long>(w) * h; }
    int16_t &at(int x, int y) const { return px[static_cast<long long>(y) * w + x]; }
};

// The first value of the nine pixels around (x, y) (rows from the top,
// columns from the left, inside the image) that passes the test.
template <typename T>
int firstaround(const std::vector<int16_t> &c, int w, int h, int x, int y, T test)
{
    for (int j = y - 1; j <= y + 1; j++) {
        if (j < 0 || j >= h) continue;
        for (int i = x - 1; i <= x + 1; i++) {
            if (i < 0 || i >= w) continue;
            const int v = c[static_cast<size_t>(j) * w + i];
            if (test(v)) return v;
        }
    }
    return -999;
}

// The marks of the running region measure: one byte a pixel, kept between
// measures of one removal run so that a run over a large picture does not
// allocate a picture-sized block for every border pixel; only the marked
// pixels are cleared again.
struct floodmarks {
    std::vector<uint8_t> mark;
    std::vector<int> set;
    int w = 0, h = 0, wrap = 0;
    void start(int nw, int nh, int nwrap)
    {
        if (nw != w || nh != h) {
            mark.assign(static_cast<size_t>(nw) * nh, 0);
            set.clear();
        }
        w = nw;
        h = nh;
        wrap = nwrap;
        clear();
    }
    void put(int x, int y)
    {
        uint8_t &m = mark[static_cast<size_t>(y) * w + x];
        if (!m) {
            m = 1;
            set.push_back(y * w + x);
        }
    }
    bool is(int x, int y) const { return mark[static_cast<size_t>(y) * w + x]; }
    void clear()
    {
        for (int i : set) mark[i] = 0;
        set.clear();
    }
};
floodmarks marks;

}  // namespace

int provdist(int a, int b)
{
    fatalif(a < 1 || b < 1 || a >= MAXLAND || b >= MAXLAND, "bad provdist");
    const int dx = landmap[a].x - landmap[b].x, dy = landmap[a].y - landmap[b].y;
    return dx * dx + dy * dy;
}

int loadborderimagefile(const char *path)
{
    const bview b;
    const int p = activeplane;
    if (p < 0 || p >= MAXPLANES) return 0;
    const int pw = bigmap[p].width > 0 ? bigmap[p].width : b.w, ph = bigmap[p].height > 0 ? bigmap[p].height : b.h;
    int w = 0, h = 0;
    // The size is read from the header first: a picture too large is
    // refused before any block of its size is asked for.
    headersize(path, &w, &h);
    if (w < 1 || h < 1) return 0;
    char t[200];
    if (w < pw || h < ph) {
        snprintf(t, sizeof t, "Border image too small (%d*%d), should be %d*%d", w, h, pw, ph);
        refuse(t);
        return 0;
    }
    if (static_cast<long long>(w) * h > MAXBORDERPICPIXELS) {
        snprintf(t, sizeof t, "Border image too large (%d*%d)", w, h);
        refuse(t);
        return 0;
    }
    int lw = 0, lh = 0;
    uint16_t *img = loadimg16(path, &lw, &lh, 0);
    if (!img) return 0;
    if (lw != w || lh != h) {
        myfree(img);
        return 0;
    }
    if (!b.px || b.w != pw || b.h != ph) {
        if (!newborderimage(p, 0)) {
            myfree(img);
            return 0;
        }
    }
    const bview v;
    std::fill(v.px, v.px + v.n(), int16_t{0});
    // The picture is loaded bottom row first; the markers count from the top.
    auto col = [&](int x, int y) { return img[static_cast<long long>(h - 1 - y) * w + x]; };
    std::vector<int> key(MAXLAND, -1);
    std::vector<int> front;
    for (int n = std::max(1, plane[p].first); n <= plane[p].last && n < MAXLAND; n++) {
        const int x = landmap[n].x, y = landmap[n].y;
        if (x <= 0 || y <= 0 || x >= v.w - 1 || y >= v.h - 1) continue;
        key[n] = col(x + 1, y);
        v.at(x, y) = static_cast<int16_t>(n);
        front.push_back(y * v.w + x);
        dbg("putstartbord %d/%d = %d,%d (provcol %d)\n", n, highestland, x, y, key[n]);
    }
    std::sort(front.begin(), front.end());
    // Each pass grows every province by one ring over pixels of its key
    // colour. Only pixels taken in the pass before can take more: an older
    // pixel's neighbours were looked at when it was new, and a pixel once
    // taken stays taken. The frontier is kept in reading order, so that a
    // pixel two provinces reach in one pass goes to the later one, as a
    // sweep over the whole picture would give it.
    std::vector<int> next;
    std::vector<uint16_t> taken(static_cast<size_t>(v.n()), 0);  // pass that took the pixel
    for (int pass = 1; pass <= 1000 && !front.empty(); pass++) {
        progress("Calculating province areas, please wait (%d)", pass);
        dbg("  start expand k=%d\n", pass);
        next.clear();
        for (int idx : front) {
            const int x = idx % v.w, y = idx / v.w;
            if (x < 1 || y < 1 || x > v.w - 2 || y > v.h - 2) continue;
            const int n = v.px[idx];
            if (n <= 0) continue;
            for (int j = y - 1; j <= y + 1; j++)
                for (int i = x - 1; i <= x + 1; i++) {
                    const int k = j * v.w + i;
                    if (col(i, j) != key[n]) continue;
                    int16_t &t = v.px[k];
                    // Empty in the snapshot: empty now, or taken in this pass.
                    if (t != 0 && taken[k] != pass) continue;
                    if (t == 0) next.push_back(k);
                    t = static_cast<int16_t>(n);
                    taken[k] = static_cast<uint16_t>(pass);
                }
        }
        dbg("  expanded\n");
        std::sort(next.begin(), next.end());
        front.swap(next);
    }
    myfree(img);
    for (int k = 0; k < 2; k++) {
        progress("Expanding provinces, please wait (%d)", k);
        fillemptypix();
    }
    return 1;
}

int growprov(int lnr)
{
    const bview b;
    if (!b.px) return 0;
    const std::vector<int16_t> c(b.px, b.px + b.n());
    int x0 = b.w, y0 = b.h, x1 = -1, y1 = -1;
    for (int y = 0; y < b.h; y++) {
        const int16_t *row = &c[static_cast<size_t>(y) * b.w];
        for (int x = 0; x < b.w; x++)
            if (row[x] == lnr) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return 0;
    int changed = 0;
    for (int y = std::max(0, y0 - 1); y <= std::min(b.h - 1, y1 + 1); y++)
        for (int x = std::max(0, x0 - 1); x <= std::min(b.w - 1, x1 + 1); x++) {
            if (c[static_cast<size_t>(y) * b.w + x] == lnr) continue;
            if (firstaround(c, b.w, b.h, x, y, [lnr](int v) { return v == lnr; }) == -999) continue;
            b.at(x, y) = static_cast<int16_t>(lnr);
            changed++;
        }
    return changed;
}

int shrinkprov(int lnr)
{
    const bview b;
    if (!b.px) return 0;
    const std::vector<int16_t> c(b.px, b.px + b.n());
    int changed = 0;
    for (int y = 0; y < b.h; y++)
        for (int x = 0; x < b.w; x++) {
            if (c[static_cast<size_t>(y) * b.w + x] != lnr) continue;
            const int v = firstaround(c, b.w, b.h, x, y, [lnr](int q) { return q != lnr; });
            if (v == -999) continue;
            b.at(x, y) = static_cast<int16_t>(v);
            changed++;
        }
    return changed;
}

int fillemptypix()
{
    const bview b;
    if (!b.px) return 0;
    const std::vector<int16_t> c(b.px, b.px + b.n());
    int changed = 0;
    for (int y = 0; y < b.h; y++)
        for (int x = 0; x < b.w; x++) {
            if (c[static_cast<size_t>(y) * b.w + x] != 0) continue;
            const int v = firstaround(c, b.w, b.h, x, y, [](int q) { return q > 0; });
            if (v == -999) continue;
            b.at(x, y) = static_cast<int16_t>(v);
            changed++;
        }
    return changed;
}

void smoothborders(int radius)
{
    const bview b;
    if (!b.px || radius < 0) return;
    for (int y = 0; y < b.h; y++)
        for (int x = 0; x < b.w; x++) {
            const int c = b.at(x, y);
            int count = 0, same = 0, other = c;
            for (int j = std::max(0, y - radius); j <= std::min(b.h - 1, y + radius); j++)
                for (int i = std::max(0, x - radius); i <= std::min(b.w - 1, x + radius); i++) {
                    count++;
                    const int v = b.at(i, j);
                    if (v == c)
                        same++;
                    else
                        other = v;
                }
            if (same < count / 2) b.at(x, y) = static_cast<int16_t>(other);
        }
}

int floodstep(int lnr, int top, int bottom)
{
    if (bottom < top) return 0;
    const bview b;
    if (!b.px) return 0;
    const int wrap = marks.wrap;
    int count = 0;
    for (int r = std::max(0, top); r <= std::min(b.h - 1, bottom); r++)
        for (int i = 0; i < b.w; i++) {
            if (!marks.is(i, r) || b.at(i, r) != lnr) continue;
            count++;
            auto reach = [&](int x, int y, bool counts) {
                if (x < 0 || x >= b.w) {
                    if (!(wrap & 1)) return;
                    x = (x + b.w) % b.w;
                }
                if (y < 0 || y >= b.h) {
                    if (!(wrap & 2)) return;
                    y = (y + b.h) % b.h;
                }
                if (marks.is(x, y)) return;
                marks.put(x, y);
                if (counts) count++;
            };
            reach(i + 1, r, false);
            reach(i - 1, r, true);
            reach(i, r + 1, false);
            reach(i, r - 1, true);
        }
    return count;
}

int floodregion(int x, int y, int limit, int apply)
{
    const bview b;
    if (!b.px || x < 0 || y < 0 || x >= b.w || y >= b.h) return 0;
    const int c = b.at(x, y);
    if (c < 0) return 0;
    marks.start(b.w, b.h, plane[b.p].wrap);
    marks.put(x, y);
    int top = y - 5, bottom = y + 5, last = -1, count = 0;
    // Every pass marks at least one pixel more or ends the measure: the
    // bound only guards against a window that stops growing.
    const long long maxpasses = b.n() + 16;
    for (long long pass = 0; pass < maxpasses; pass++) {
        count = floodstep(c, top, bottom);
        if (count == last || count >= limit) break;
        last = count;
        if (top - 1 >= 2 && bottom + 1 < b.h - 1) {
            top--;
            bottom++;
        } else {
            top = 0;
            bottom = b.h - 1;
        }
    }
    if (apply) {
        // The value most common around the region, other than its own.
        std::vector<std::pair<int, int>> seen;
        int best = 0, bestn = 0;
        for (int j = std::max(0, y - 10); j <= std::min(b.h - 1, y + 10); j++)
            for (int i = std::max(0, x - 10); i <= std::min(b.w - 1, x + 10); i++) {
                const int v = b.at(i, j);
                if (v == c) continue;
                auto it = std::find_if(seen.begin(), seen.end(), [v](auto &e) { return e.first == v; });
                if (it == seen.end()) {
                    seen.push_back({v, 0});
                    it = seen.end() - 1;
                }
                if (++it->second > bestn) {
                    bestn = it->second;
                    best = v;
                }
            }
        // The marks spill one pixel past the region's edge; only the
        // region's own pixels are repainted.
        for (int idx : marks.set)
            if (b.px[idx] == c) b.px[idx] = static_cast<int16_t>(best);
    }
    marks.clear();
    return count;
}

int removelonely(int limit)
{
    dbg("remove lonely < %d\n", limit);
    if (areasprogress) areasprogress("Removing lonely border pixels");
    const bview b;
    if (!b.px) return 0;
    int removed = 0;
    for (int y = 0; y < b.h; y++)
        for (int x = 0; x < b.w; x++) {
            const int e = b.at(x, y);
            const int right = x + 1 < b.w ? b.at(x + 1, y) : -1;
            const int below = y + 1 < b.h ? b.at(x, y + 1) : -1;
            if (e < 0 || (e == right && e == below)) continue;
            const int m = floodregion(x, y, limit, 0);
            if (m >= limit) continue;
            floodregion(x, y, 2 * limit, 1);
            // A region with no other value around it keeps its value: it
            // is not counted as removed.
            if (b.at(x, y) == e) continue;
            removed++;
            dbg("lonely island lnr %d (%d pixels, removed %d) at %d,%d (%dx%d)\n", e, m, removed, x, y, b.w, b.h);
            if (areasprogress) {
                char t[120];
                snprintf(t, sizeof t, "%d border islands removed (%d pixels large)", removed, limit);
                areasprogress(t);
            }
        }
    return removed;
}

int relabelprov(int from, int to)
{
    const bview b;
    if (!b.px) return 0;
    int n = 0;
    for (long long i = 0; i < b.n(); i++)
        if (b.px[i] == from) {
            b.px[i] = static_cast<int16_t>(to);
            n++;
        }
    return n;
}

int clearprovarea(int lnr)
{
    return relabelprov(lnr, 0);
}

void FindNbors()
{
    dbg("FindNbors (hl%d)\n", highestland);
    const bview b;
    fatalif(!b.px, "FindNbors: no bigmapborder");
    // Pixels of no province are passed over quietly: the graph's linker
    // would log each of them.
    int lasta = -1, lastb = -1;
    auto link = [&](int a, int c) {
        if (a == c || a < 1 || c < 1 || a >= MAXLAND - 1 || c >= MAXLAND - 1) return;
        if (a == lasta && c == lastb) return;
        lasta = a;
        lastb = c;
        addnborpair(a, c);
    };
    for (int y = 0; y + 1 < b.h; y++) {
        const int16_t *row = &b.px[static_cast<long long>(y) * b.w];
        const int16_t *below = row + b.w;
        for (int x = 0; x + 1 < b.w; x++) {
            link(row[x], row[x + 1]);
            link(row[x], below[x]);
        }
    }
}

namespace {

// A pixel of a red border line drawn over the picture.
bool redline(const uint8_t *c)
{
    const float mean = (c[0] + c[1] + c[2]) / 3.0f;
    return c[0] > 1.2f * mean && c[1] < 0.9f * mean && c[2] < 0.9f * mean;
}

// 1 when the straight line crosses a red border line of the kept picture.
bool lineblocked(float x0, float y0, float x1, float y1)
{
    const float len = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    const int steps = std::max(1, static_cast<int>(len));
    for (int s = 0; s <= steps; s++) {
        const float t = static_cast<float>(s) / steps;
        uint8_t c[4];
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
        if (getmappixel(x, y, c) && redline(c)) return true;
    }
    return false;
}

}  // namespace

int FPN(int lnr, int limit)
{
    dbg("FPN %d\n", lnr);
    fatalif(lnr > MAXLAND - 1 || lnr < 1, "FPN bad l");
    const int p = land2plane(lnr);
    if (p < 0) return 0;
    int made = 0;
    for (int o = plane[p].first; o <= plane[p].last; o++) {
        if (o == lnr || o < 1 || provdist(lnr, o) > limit) continue;
        const float ax = landmap[lnr].x, ay = landmap[lnr].y, bx = landmap[o].x, by = landmap[o].y;
        const float dx = bx - ax, dy = by - ay;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len < 1) continue;
        // Five parallel lines three pixels apart across the direction.
        const float nx = -dy / len, ny = dx / len;
        int blocked = 0;
        for (int k = -2; k <= 2; k++) {
            const float ox = nx * 3.0f * k, oy = ny * 3.0f * k;
            if (lineblocked(ax + ox, ay + oy, bx + ox, by + oy)) blocked++;
        }
        if (blocked <= 2) {
            dbg(" prov %d and %d are nbors (not unanimous)\n", lnr, o);
            addnborpair(lnr, o);
            made++;
        }
    }
    return made;
}

void RemoveFancyTerrains()
{
    dbg("RemoveFancyTerrains %d\n", highestland);
    uint64_t clear = tmask(tb_infernal);
    for (int b = tb_highlands; b <= tb_farm; b++) clear |= tmask(b);
    for (int b = tb_firesite; b <= 21; b++) clear |= tmask(b);
    for (int l = 1; l <= highestland && l < MAXLAND; l++) landmap[l].terrain &= ~clear;
}
