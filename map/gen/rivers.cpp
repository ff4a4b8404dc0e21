/*
 * Picks province borders for rivers, carves them into the height grid, turns some into bridges and
 * cuts the passages of cave maps. Random pairs of provinces are scored by what their border shows;
 * an accepted pair gets a border flag and a strip of water, from which later draws can carry the
 * river on. A bridge swaps the river flag for another one, and the painting of the picture later
 * places sprites by that flag. Cave passages start as one straight line, are bent at random again
 * and again, and end as discs of floor. The random draws make the map depend on the order of the
 * calls.
 */
#include "map/gen/rivers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "map/gen/grid.h"
#include "map/gen/rmstate.h"
#include "map/paint/trees.h"
#include "map/graph/graph.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/game/settings.h"
#include "world/provinces/border.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"

namespace {

bool seaprov(int l)
{
    return (landmap[l].terrain & tmask(tb_sea)) != 0;
}

// A neighbour list ends at the first number that is not above 0, or after MAXNBR entries when it
// is full.
int rivercount(int l)
{
    int n = 0;
    for (int k = 0; k < MAXNBR && landmap[l].nbr[k] > 0; k++)
        if (landmap[l].nbrflag[k] & bf_river) n++;
    return n;
}

bool neighbours(int a, int b)
{
    for (int k = 0; k < MAXNBR && landmap[a].nbr[k] > 0; k++)
        if (landmap[a].nbr[k] == b) return true;
    return false;
}

// What the border of a and b shows, from its pixels alone: 2 a carved
// river, 1 sea with land enough, 0 neither.
int borderscan(int a, int b);

// The border scans of the pairs drawn so far, kept while the heights they
// read stay as they were: the same pairs are drawn again and again, and
// only carving a river changes heights, near its own two provinces.
struct scanmemo {
    struct entry {
        int8_t score = -1;  // -1: not known
    };
    std::unordered_map<int, entry> known;

    // (a, b) and (b, a) are kept apart. As b is below MAXLAND, dividing a key by MAXLAND gives a
    // back, which carved relies on.
    static int key(int a, int b) { return a * MAXLAND + b; }
    // The pixels a scan of a's borders reads: a's box and two more.
    static bool reads(int a, int x0, int x1, int y0, int y1)
    {
        const rmboxrec &o = rmbox[a];
        return !(o.x1 + 2 < x0 || o.x0 - 2 > x1 || o.y1 + 2 < y0 || o.y0 - 2 > y1);
    }
    int score(int a, int b)
    {
        // A pair asked for the first time gets a new entry with score -1 here, so the same lookup
        // serves known and unknown pairs.
        entry &e = known[key(a, b)];
        if (e.score < 0) e.score = static_cast<int8_t>(borderscan(a, b));
        return e.score;
    }
    // The heights of the rectangle changed (dr(a, b) carves within its
    // provinces' boxes and its widest disc); a rectangle past a wrapping
    // edge forgets everything.
    void carved(int a, int b)
    {
        const int t = static_cast<int>(0.05f * rm.mindist);
        // One more than the widest radius dr can reach. With mindist 200, t is 10 and the width
        // may grow by 2, so the discs reach 12 pixels and R is 13.
        const int R = t + t / 4 + 1;
        const rmboxrec &ba = rmbox[a], &bb = rmbox[b];
        const int x0 = std::min(ba.x0, bb.x0) - R, x1 = std::max(ba.x1, bb.x1) + 1 + R;
        const int y0 = std::min(ba.y0, bb.y0) - R, y1 = std::max(ba.y1, bb.y1) + 1 + R;
        const bool all = (rm.hwrap && (x0 < 0 || x1 >= rm.w)) || (rm.vwrap && (y0 < 0 || y1 >= rm.h));
        // erase gives back the entry after the one removed, so the iterator is moved on only when
        // nothing was erased.
        for (auto it = known.begin(); it != known.end();) {
            if (all || reads(it->first / MAXLAND, x0, x1, y0, y1)) it = known.erase(it);
            else ++it;
        }
    }
};

}  // namespace

// The first a draws may start a river at the sea (score 1); after them only a border that already
// shows carved water (score 2) is taken, which lengthens rivers. With r = 5 and 299 provinces, a
// is 5 * 300 / 15 = 100 and d is 300 * 100 = 30000. With r = 0 nothing is drawn.
void CreateRivers(int r, int progress)
{
    const int h = highestland;
    dbg("CreateRivers %d (hl %d)\n", r, h);
    const long long a = static_cast<long long>(r) * (h + 1) / 15;
    const long long d = static_cast<long long>(h + 1) * a;
    scanmemo memo;
    // Most pairs drawn are no neighbours: the pairs that are, a bit each
    // (the neighbour lists do not change here).
    const int hl = std::clamp(h, 0, MAXLAND - 1);
    const size_t side = static_cast<size_t>(hl) + 1;
    std::vector<uint64_t> pairs((side * side + 63) / 64, 0);
    // Row f and column g of a square of bits: with hl = 299 the pair 3, 5 is bit 3 * 300 + 5 =
    // 905, which is bit 9 of word 14. Numbers above hl are left out, and paired searches the list
    // for them.
    for (int f = 1; f <= hl; f++)
        for (int k = 0; k < MAXNBR && landmap[f].nbr[k] > 0; k++) {
            const int g = landmap[f].nbr[k];
            if (g > hl) continue;
            const size_t bit = static_cast<size_t>(f) * side + static_cast<size_t>(g);
            pairs[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    auto paired = [&](int f, int g) {
        if (f > hl || g > hl) return neighbours(f, g);
        const size_t bit = static_cast<size_t>(f) * side + static_cast<size_t>(g);
        return (pairs[bit / 64] >> (bit % 64) & 1) != 0;
    };
    // rnd(h) draws nothing when h < 1. The pairs that are no neighbours
    // only draw: their numbers are one run of the generator, handed on at
    // each pair of neighbours before anything is asked or changed for it;
    // a run refused (another thread drew meanwhile) changed nothing and is
    // drawn again from its first pair.
    const bool draws = h >= 1;
    long long from = 0;
    seamrun run = seamrunbegin();
    for (long long t = 0;;) {
        for (; t < d; t++) {
            const int f = draws ? seamrunnext(run) % h + 1 : 1;
            const int g = draws ? seamrunnext(run) % h + 1 : 1;
            if (!paired(f, g) || seaprov(f) || seaprov(g)) continue;
            if (!seamrunend(run)) {
                // The t++ of the loop makes this from again, the first draw of the refused run.
                t = from - 1;
                run = seamrunbegin();
                continue;
            }
            checkkillfile();
            rmprogress(progress, static_cast<int>(100 * t / d), "Rivers");
            // riverscore, with the border's pixels read once while they last.
            const int ra = rivercount(f), rb = rivercount(g);
            // The same rule as in riverscore. The river counts change with each new river and are
            // taken afresh, while the scan of the pixels can be remembered.
            const int s = (ra > 0 && rb > 0) || ra >= 2 || rb >= 2 ? 0 : memo.score(f, g);
            if (s > 0) dbg("maybe river %d - %d, ok %d\n", f, g, s);
            if (s > 1 || (s > 0 && t < a)) {
                dbg("river %d - %d (t=%lld/%lld,%lld)\n", f, g, t, a, d);
                setborderflag(f, g, bf_river);
                dr(f, g);
                // dr has changed heights, so the scans that read them must be forgotten before the
                // next pair is scored.
                memo.carved(f, g);
            }
            // dr takes random numbers of its own, so the next run can begin only after it.
            from = t + 1;
            run = seamrunbegin();
        }
        // The draws since the last pair of neighbours are still an open run. If it is refused,
        // they are made again, and a pair of neighbours may turn up among them.
        if (seamrunend(run)) break;
        t = from;
        run = seamrunbegin();
    }
}

// A new river needs one province without a river and one with at most one: counts of 1 and 0 pass,
// 1 and 1 or 2 and 0 do not. So a river goes on from province to province without forking or
// closing a ring.
int riverscore(int a, int b)
{
    const int ra = rivercount(a), rb = rivercount(b);
    if ((ra > 0 && rb > 0) || ra >= 2 || rb >= 2) return 0;
    return borderscan(a, b);
}

namespace {

// Looks for pixels whose right neighbour, or the lower one when the right has the same owner,
// belongs to the other province. One carved pixel decides at once, while sea is only noted,
// because a carved pixel may still follow.
int borderscan(int a, int b)
{
    fatalif(a < 0 || a >= MAXLAND, "riverscore: bad lnr");
    const rmboxrec &bx = rmbox[a];
    int x0 = bx.x0 - 1, x1 = bx.x1 + 1, y0 = bx.y0 - 1, y1 = bx.y1 + 1;
    rmpairbox(b, &x0, &x1, &y0, &y1);
    int found = 0;
    for (int y = y0; y <= y1; y++) {
        // The last row and the last column are passed over because the pixel after them is read,
        // so a border across a wrapping edge is not seen here.
        if (y < 0 || y + 1 >= rm.h) continue;
        for (int x = x0; x <= x1; x++) {
            if (x < 0 || x + 1 >= rm.w) continue;
            const int f = rmowner[rmidx(x, y)];
            int g = rmowner[rmidx(x + 1, y)];
            if (g == f) {
                g = rmowner[rmidx(x, y + 1)];
                if (g == f) continue;
            }
            if (!((a == f && b == g) || (a == g && b == f))) continue;
            const float ht = rmh[rmidx(x, y)];
            // dr assigns this very constant, which is why an exact comparison of floats can find
            // it.
            if (ht == RIVERHEIGHT) return 2;
            if (ht < rm.sealevel) found = 1;
        }
    }
    // Sea alone is not enough: LB must also reach a twentieth of mindist, 10 for a mindist of 200.
    if (found && static_cast<float>(LB(a, b)) >= 0.05f * rm.mindist) return 1;
    return 0;
}

}  // namespace

// Puts a disc of water on each border pixel of the two provinces. The radius starts at t, and at
// one pixel in ten on average w is given a step of -1, 0 or 1, held within a quarter of t. With
// mindist 200 the radius stays between 8 and 12; below 20, t is 0 and only the border pixels
// themselves are carved.
void dr(int a, int b)
{
    const int t = static_cast<int>(0.05f * rm.mindist);
    int w = 0;
    const rmboxrec &ba = rmbox[a], &bb = rmbox[b];
    const int x0 = std::min(ba.x0, bb.x0), x1 = std::max(ba.x1, bb.x1);
    const int y0 = std::min(ba.y0, bb.y0), y1 = std::max(ba.y1, bb.y1);
    fatalif(x0 < 0 || y0 < 0, "dr: bad precalcpos");
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) {
            const int A = rmownerat(x, y);
            if (A != a && A != b) continue;
            int B = rmownerat(x + 1, y);
            if (B == A) B = rmownerat(x, y + 1);
            if (B == A || (B != a && B != b)) continue;
            const int r = w + t;
            for (int dy = -r; dy <= r; dy++)
                for (int dx = -r; dx <= r; dx++) {
                    if (dx * dx + dy * dy > r * r) continue;
                    const int px = rmwrapx(x + dx), py = rmwrapy(y + dy);
                    float &h = rmh[rmidx(px, py)];
                    // Pixels below the sea level keep the depth they have.
                    if (h >= rm.sealevel) h = RIVERHEIGHT;
                }
            if (rnd(100) < 10) {
                w += rnd(3) - 1;
                w = std::clamp(w, -(t / 4), t / 4);
            }
        }
}

// Walks from the marker of a toward that of b, one pixel a step, and gives the first pixel that b
// owns. From (10, 10) to (40, 50) the length is 50, and step 25 looks at (25, 30). The line is the
// direct one and does not go round a wrapping edge.
int nborcrossing(int a, int b, int *ox, int *oy)
{
    const float ax = landmap[a].x, ay = landmap[a].y;
    const float dx = landmap[b].x - ax, dy = landmap[b].y - ay;
    const float L = std::sqrt(dx * dx + dy * dy);
    // Two markers on the same spot give no direction, and the steps below divide by L.
    if (!(L > 0)) return 0;
    for (int o = 0; static_cast<float>(o) < L; o++) {
        const int x = static_cast<int>(ax + o * dx / L), y = static_cast<int>(ay + o * dy / L);
        if (rmownerat(x, y) == b) {
            *ox = x;
            *oy = y;
            return 1;
        }
    }
    return 0;
}

// settings.bridges is the chance in percent that a land province tries for a bridge. It then asks
// for a random neighbour up to four times and stops at the first bridge made. The tests read the
// carved heights, so the rivers have to be there already.
void makebridges(int progress)
{
    for (int i = 1; i <= highestland; i++) {
        if (seaprov(i)) continue;
        if (rnd(100) >= settings.bridges) continue;
        rmprogress(progress, 100 * i / highestland, "Bridges");
        checkkillfile();
        for (int k = 0; k < 4; k++) {
            const int e = randnbor(i, 0, 0);
            // The mask has three bits and the result must equal bf_river, so a border with another
            // of these bits set gets no bridge.
            if (e < 1 || (nbrflags(i, e) & 0x26) != bf_river) continue;
            const int ix = landmap[i].x, iy = landmap[i].y;
            const int dx = landmap[e].x - ix, dy = landmap[e].y - iy;
            const int mx = ix + dx / 2, my = iy + dy / 2;
            if (mx < 0 || my < 0 || mx >= rm.w || my >= rm.h) continue;
            // There must be water halfway between the markers and dry land nearer to both. For
            // markers at x 100 and 200 that is water at 150 and land at 130, 140, 160 and 170, so
            // a wide river gets no bridge.
            if (rmh[rmidx(mx, my)] > rm.sealevel) continue;
            const int mo = rmowner[rmidx(mx, my)];
            if (mo != i && mo != e) continue;
            bool dry = true;
            for (float f : {0.3f, 0.4f, 0.6f, 0.7f}) {
                const int px = static_cast<int>(ix + f * dx), py = static_cast<int>(iy + f * dy);
                if (px < 0 || py < 0 || px >= rm.w || py >= rm.h || rmsea(px, py)) dry = false;
            }
            if (!dry) continue;
            int cx, cy;
            // drawbridges looks for this crossing again when the picture is painted, so a pair
            // without one is not flagged.
            if (nborcrossing(i, e, &cx, &cy)) {
                dbg("bridge between %d and %d\n", i, e);
                clearborderflag(i, e, bf_river);
                setborderflag(i, e, 16);
                break;
            }
            dbg("bridge: no nborcrossing between %d and %d\n", i, e);
        }
    }
}

// Bridges become entries of the tree list and are not painted here, so RMR calls this between
// setting the list up and freeing it.
void drawbridges(int progress)
{
    const int pnr = rm.genplane;
    if (pnr < 0 || pnr >= MAXPLANES) return;
    const int first = std::max(plane[pnr].first, 1), last = std::min(plane[pnr].last, MAXLAND - 1);
    for (int i = first; i <= last; i++) {
        if (seaprov(i)) continue;
        rmprogress(progress, highestland > 0 ? 100 * i / highestland : 0, "Bridges");
        checkkillfile();
        for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0; k++) {
            const int f = landmap[i].nbr[k];
            if (!(landmap[i].nbrflag[k] & 16)) continue;
            int cx = 0, cy = 0;
            if (!nborcrossing(i, f, &cx, &cy)) {
                dbg("bridge: no nborcrossing between %d and %d\n", i, f);
                continue;
            }
            dbg("bridge between %d and %d\n", i, f);
            const int e = newrmtree();
            if (e < 0) continue;
            const int dx = landmap[f].x - landmap[i].x, dy = landmap[f].y - landmap[i].y;
            int spr = 75;
            // Sprite 75 serves the flatter directions. A dx of 30 with a dy of 20 compares 60 with
            // 60 and keeps it; 20 and 20 gives 77, as the signs agree, and -20 and 20 gives 76. A
            // dx of 0 also gives 76.
            if (std::abs(2 * dx) < std::abs(3 * dy)) spr = (dx > 0 && dy > 0) || (dx < 0 && dy < 0) ? 77 : 76;
            const int size = static_cast<int>(0.6f * rm.mindist);
            rmtree.x[e] = cx;
            rmtree.y[e] = spr == 75 ? cy : cy - size / 2;
            rmtree.spr[e] = static_cast<int16_t>(spr);
            rmtree.size[e] = static_cast<int16_t>(size);
            clearrmtrees(rmtree.x[e], rmtree.y[e], 0.6f * static_cast<float>(size), e - 1);
        }
    }
}

// On a wrapping map the copies of b one map further are tried too, and the nearest is taken. With
// a width of 1024, a at x 1000 and b at x 20 in the same row, the copy at 1044 is only 44 away.
// The path may therefore leave the grid, and carvedisc wraps each pixel back.
void connectcaves(int a, int b)
{
    const float ax = landmap[a].x, ay = landmap[a].y;
    float bx = landmap[b].x, by = landmap[b].y;
    float best = -1;
    float tx = bx, ty = by;
    for (int sx = -1; sx <= 1; sx++) {
        if (sx != 0 && !rm.hwrap) continue;
        for (int sy = -1; sy <= 1; sy++) {
            if (sy != 0 && !rm.vwrap) continue;
            const float cx = bx + sx * rm.w, cy = by + sy * rm.h;
            const float d = std::sqrt((cx - ax) * (cx - ax) + (cy - ay) * (cy - ay));
            if (best < 0 || d < best) {
                best = d;
                tx = cx;
                ty = cy;
            }
        }
    }
    cavepath(ax, ay, tx, ty, rm.sealevel + 100, 0.15f * rm.mindist, best, a, b);
}

namespace {

// Carves a disc: pixels at or below the sea level (rock of a cave map)
// become floor of the given height, and take the owner when it is not
// negative.
void carvedisc(int x, int y, int r, float height, int owner)
{
    for (int dy = -r; dy <= r; dy++)
        for (int dx = -r; dx <= r; dx++) {
            if (dx * dx + dy * dy > r * r) continue;
            const int px = rmwrapx(x + dx), py = rmwrapy(y + dy);
            float &h = rmh[rmidx(px, py)];
            // Floor already open keeps its height and owner, so where discs overlap the first one
            // carved wins.
            if (h > rm.sealevel) continue;
            h = height;
            if (owner >= 0) rmowner[rmidx(px, py)] = static_cast<int16_t>(owner);
        }
}

}  // namespace

// Bends the line at its middle by up to a tenth of m each way, for frand between 0 and 1, then
// does the first half by recursion and the second by the loop. m halves each time and ends the
// work: 40 takes six halvings to 0.625, so 64 short segments are carved. The width changes by a
// factor of 0.75 to 1.25 at each bend but not below 0.08 of mindist.
void cavepath(float x0, float y0, float x1, float y1, float height, float wd, float m, int p, int q)
{
    while (m > 1) {
        const float u1 = frand(), u2 = frand(), u3 = frand();
        const float mx = x0 + (x1 - x0) / 2 + (u1 - 0.5f) * 0.2f * m;
        const float my = y0 + (y1 - y0) / 2 + (u2 - 0.5f) * 0.2f * m;
        wd = std::max(0.08f * rm.mindist, wd * (0.5f * u3 + 0.75f));
        m = m / 2;
        // The first half belongs wholly to p and the rest to q, so ownership changes at the first
        // middle point and the deeper bends do not mix it.
        cavepath(x0, y0, mx, my, height, wd, m, p, p);
        p = q;
        x0 = mx;
        y0 = my;
    }
    cavesegment(x0, y0, x1, y1, height, wd, p, q);
}

// Carves a disc at each pixel step, the first half for p and the second for q: with a length of 5,
// steps 0 to 2 go to p and steps 3 and 4 to q. The end is cut to whole pixels first, and a segment
// that has no length after that carves nothing.
void cavesegment(float x0, float y0, float x1, float y1, float height, float width, int p, int q)
{
    x1 = std::trunc(x1);
    y1 = std::trunc(y1);
    const float L = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
    if (!(L > 0)) return;
    const int r = static_cast<int>(width + 0.5f);
    for (int s = 0; static_cast<float>(s) < L; s++) {
        const int x = static_cast<int>(x0 + s * (x1 - x0) / L), y = static_cast<int>(y0 + s * (y1 - y0) / L);
        if (static_cast<float>(s) < L / 2) carvedisc(x, y, r, height, p);
        else cavedisc(x, y, r, height, q);
    }
}

// Makes carvedisc, which is local here, available to other callers. A negative owner opens the
// floor and leaves the owners as they are.
void cavedisc(int x, int y, int radius, float height, int owner)
{
    carvedisc(x, y, radius, height, owner);
}
