/*
 * Edits, filters and searches the neighbour lists held in landmap. Readers walk nbr from the front
 * and stop at the first entry that is not positive, so the writers leave no gap and move nbrflag
 * together with nbr. addnbor and removenbor change one side; addnborpair checks both sides before
 * calling addnbor twice. The distance functions share searchlimit, so two searches must not
 * overlap.
 */
#include "map/graph/graph.h"

#include <cmath>
#include <cstdlib>

#include "runtime/boxmsg.h"
#include "map/picture/bigmap.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"

namespace {

bool linkable(int l)
{
    return l >= 1 && l <= 1988;
}

int countlisted(const landmaprec &m)
{
    int n = 0;
    while (n < MAXNBR && m.nbr[n] > 0) n++;
    return n;
}

int slotof(int a, int b)
{
    const landmaprec &m = landmap[a];
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++)
        if (m.nbr[i] == b) return i;
    return -1;
}

bool seaprov(int l)
{
    return (landmap[l].terrain & tmask(tb_sea)) != 0;
}

}  // namespace

void addnbor(int a, int b)
{
    if (a == b) return;
    if (linkable(a) && linkable(b)) {
        landmaprec &m = landmap[a];
        for (int i = 0; i < MAXNBR; i++) {
            if (m.nbr[i] == b) return;
            // The duplicate test comes first, so adding a listed neighbour again leaves its flags
            // alone.
            if (m.nbr[i] <= 0) {
                m.nbr[i] = static_cast<int16_t>(b);
                m.nbrflag[i] = 0;
                // The next slot may hold a leftover number, which would join the list now that the
                // end mark before it is gone.
                if (i + 1 < MAXNBR) m.nbr[i + 1] = 0;
                return;
            }
        }
    }
    mess("*** failed to add nbor to %d (plane %d)\n", a, land2plane(a));
}

void addnborpair(int a, int b)
{
    if (a == b) return;
    if (!linkable(a) || !linkable(b)) {
        addnbor(a, b);
        return;
    }
    // A link that fits on one side only would be one-sided: movement one
    // way, none back. Such a link is made on neither side.
    const bool ahas = slotof(a, b) >= 0, bhas = slotof(b, a) >= 0;
    // A full list that already names the other province needs no slot, so the missing side can
    // still be added.
    const bool afull = !ahas && countlisted(landmap[a]) >= MAXNBR;
    const bool bfull = !bhas && countlisted(landmap[b]) >= MAXNBR;
    if (afull || bfull) {
        const int full = afull ? a : b;
        mess("*** failed to add nbor to %d (plane %d)\n", full, land2plane(full));
        return;
    }
    addnbor(a, b);
    addnbor(b, a);
}

void removenbor(int a, int b)
{
    if (linkable(a) && linkable(b)) {
        const int i = slotof(a, b);
        if (i >= 0) {
            landmaprec &m = landmap[a];
            for (int k = i; k < MAXNBR - 1; k++) {
                m.nbr[k] = m.nbr[k + 1];
                m.nbrflag[k] = m.nbrflag[k + 1];
            }
            // Nothing moves into the last slot; left alone, a full list would show its last entry
            // twice.
            m.nbr[MAXNBR - 1] = 0;
            m.nbrflag[MAXNBR - 1] = 0;
            return;
        }
    }
    mess("*** removenbor %d - %d failed\n", a, b);
}

int randnbor(int a, int allowsea, int allowimpassable)
{
    if (a < 0) return -1;
    fatalif(a >= MAXLAND, "randnbor: bad lnr");
    const landmaprec &m = landmap[a];
    int cand[MAXNBR];
    int n = 0;
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++) {
        const int b = m.nbr[i];
        if (b >= MAXLAND) continue;
        if (!allowsea && seaprov(b)) continue;
        if (!allowimpassable && (m.nbrflag[i] & bf_impassable)) continue;
        cand[n++] = b;
    }
    if (n == 0) return -1;
    // One draw over the packed candidates. Which province it picks depends on list order, so
    // reordering a list changes the game's random results.
    return cand[rndn(n)];
}

int countnbrs(int a, int allowimpassable, int allowriver, int allowmixed)
{
    if (a < 0) return 0;
    fatalif(a >= MAXLAND, "countnbrs: bad lnr");
    const landmaprec &m = landmap[a];
    int n = 0;
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++) {
        const int b = m.nbr[i];
        if (b >= MAXLAND) continue;
        if (!allowimpassable && (m.nbrflag[i] & bf_impassable)) continue;
        if (!allowriver && (m.nbrflag[i] & bf_river)) continue;
        if (!allowmixed && seaprov(a) != seaprov(b)) continue;
        n++;
    }
    return n;
}

namespace {

constexpr int FAR = 999;
int searchlimit = 6;

// Depth-first: the province it came from and the one before are passed
// over; the shared limit shrinks to the best found so far so that later
// branches only look for shorter ways.
int distsearch(int p, int t, int d, int e1, int e2)
{
    // d counts the crossings made to reach p. With the limit at 6 the deepest look is from d = 5,
    // so the longest answer is 6.
    if (d >= searchlimit) return FAR;
    const landmaprec &m = landmap[p];
    // This test also covers the province just left, which is how a province finds itself at 2: out
    // to a neighbour that lists it back.
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++)
        if (m.nbr[i] == t) return d + 1;
    int best = FAR;
    for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++) {
        const int q = m.nbr[i];
        if (q == e1 || q == e2 || q >= MAXLAND) continue;
        const int r = distsearch(q, t, d + 1, p, e1);
        if (r < best) best = r;
        if (best < searchlimit) searchlimit = best;
    }
    return best;
}

}  // namespace

int landdist(int a, int b)
{
    if (a < 1 || b < 1 || a >= MAXLAND || b >= MAXLAND) return FAR;
    // A search that found 2 leaves the limit at 2; without this reset the next one would answer
    // 999 for a target 3 crossings away.
    searchlimit = 6;
    return distsearch(a, b, 0, 0, 0);
}

int vpdist(int lnr)
{
    if (lnr < 1 || lnr >= MAXLAND) return FAR;
    int best = FAR;
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    // Another province is at least 1 crossing away, so a best of 1 ends the scan.
    for (int l = 1; l <= top && best >= 2; l++) {
        if (l == lnr || (land[l].lval3 & 7) == 0) continue;
        const int d = landdist(lnr, l);
        if (d < best) best = d;
    }
    return best;
}

int landdistwarn()
{
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    for (int i = 1; i <= top; i++) {
        const int p = land2plane(i);
        if (p < 0) continue;
        int best = -1, bestd = 0;
        for (int j = plane[p].first; j <= plane[p].last && j < MAXLAND; j++) {
            if (j == i || j < 1) continue;
            const int d = std::abs(landmap[i].x - landmap[j].x) + std::abs(landmap[i].y - landmap[j].y);
            if (best < 0 || d < bestd) {
                best = j;
                bestd = d;
            }
        }
        // Markers at (10, 10) and (13, 12) are 3 + 2 = 5 apart and warn. Wraparound is not counted
        // here.
        if (best >= 0 && bestd <= 6) {
            // A call up to the window toolkit: the map editor shows this
            // warning in a box while the player edits.
            boxmsg("Warning: Land %d and %d are only %d pixels from each other", i, best, bestd);
            return 1;
        }
    }
    return 0;
}

int nearestland(float x, float y, int p)
{
    if (p < 0) return -1;
    fatalif(p >= MAXPLANES, "nearestland: bad plane");
    const float w = static_cast<float>(bigmap[p].width), h = static_cast<float>(bigmap[p].height);
    const bool hw = plane[p].wrap & 1, vw = plane[p].wrap & 2;
    int best = -1, bestd = 99999;
    for (int l = plane[p].first; l <= plane[p].last && l < MAXLAND; l++) {
        if (l < 1) continue;
        // Each marker is also tried one picture size away in the directions that wrap. On a
        // picture 1000 wide, a marker at x = 5 is 985 from x = 990, but its copy at 1005 is 15
        // away.
        for (int vy = -1; vy <= 1; vy++) {
            if (vy != 0 && !vw) continue;
            for (int vx = -1; vx <= 1; vx++) {
                if (vx != 0 && !hw) continue;
                const float cx = landmap[l].x + vx * w, cy = landmap[l].y + vy * h;
                // Fractions are cut off, so distances of 4.2 and 4.9 tie and the province met
                // first, the lower number, is kept.
                const int d = static_cast<int>(std::fabs(cx - x) + std::fabs(cy - y));
                if (d < bestd) {
                    bestd = d;
                    best = l;
                }
            }
        }
    }
    return best;
}

int asymmetriclink()
{
    for (int a = 1; a < MAXLAND; a++) {
        const landmaprec &m = landmap[a];
        for (int i = 0; i < MAXNBR && m.nbr[i] > 0; i++) {
            const int b = m.nbr[i];
            if (b >= MAXLAND) return a;
            // The answer is the holder of the unmatched entry: if 8 lists 3 but 3 does not list 8,
            // it is 8.
            const int j = slotof(b, a);
            if (j < 0 || landmap[b].nbrflag[j] != m.nbrflag[i]) return a;
        }
    }
    return 0;
}
