/*
 * Shares the grid out among the provinces and works on the borders that follow from it.
 * divideworld builds the owner map from the province markers and grows it until no blank pixel is
 * reported; calcsizes and the border pixel counts read that map, so they need it first. The other
 * functions work on the neighbour lists in landmap: they raise mountain borders, give a province
 * without neighbours one, and open lands that are shut in on every side.
 */
#include "map/gen/territory.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "events/nbors.h"
#include "map/gen/grid.h"
#include "map/gen/growth.h"
#include "map/gen/rmstate.h"
#include "map/graph/graph.h"
#include "runtime/bands.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/border.h"
#include "world/provinces/plane.h"
#include "world/provinces/terrain.h"

int bordercount[MAXLAND];

namespace {

bool seaprov(int l)
{
    return (landmap[l].terrain & tmask(tb_sea)) != 0;
}

bool hasmount(int l)
{
    return (landmap[l].terrain & tmask(tb_mountains)) != 0;
}

// A mountain border is impassable four times in five, else a pass.
void mountainborder(int l, int b, int passlogb)
{
    // Bit 32 is set whichever way the roll goes; openenclosedlands later opens only borders that
    // carry it. The pass and impassable flags are kept exclusive by clearing one when the other is
    // set.
    setborderflag(l, b, 32);
    if (rnd(100) >= 20) {
        setborderflag(l, b, bf_impassable);
        clearborderflag(l, b, bf_pass);
    } else {
        setborderflag(l, b, bf_pass);
        clearborderflag(l, b, bf_impassable);
        dbg("mountpass %d - %d\n", passlogb, l);
    }
}

}  // namespace

void divideworld(int progress, int first)
{
    const long long n = static_cast<long long>(rm.w) * rm.h;
    freeif(rmowner);
    rmowner = static_cast<int16_t *>(rmgridalloc(n * 2));
    // rmgridalloc may hand back a used block with old owners in it, and 0 must mean nobody before
    // the markers are set.
    rmgridclear(rmowner, n * 2);
    for (int i = 1; i <= highestland; i++) {
        const int x = landmap[i].x, y = landmap[i].y;
        // A marker outside the grid is left out, and of two markers on one pixel the higher number
        // keeps it.
        if (x >= 0 && y >= 0 && x < rm.w && y < rm.h) rmowner[rmidx(x, y)] = static_cast<int16_t>(i);
    }
    holdheights();
    // The number of seeding rounds grows with the capital spacing: a mindist of 20 gives 1000. The
    // kill file and progress are looked after only every 64 rounds.
    const int steps = static_cast<int>(rm.mindist * 50);
    for (int i = 0; i < steps; i++) {
        if (i % 64 == 0) {
            checkkillfile();
            rmprogress(progress, static_cast<int>(100.0f * i / (rm.mindist * 50)), "Expanding territories");
        }
        seedowners(1);
    }
    const long long b0 = growowners(30, 1);
    long long b = b0;
    while (b > 0) {
        checkkillfile();
        rmprogress(progress, static_cast<int>((b0 - b) * 100 / b0), "Dividing the world");
        const char *what;
        // The fewer blanks are left, the stronger the call. On a 1000 x 800 grid, 100000 blanks
        // get growowners(30, 1) and 60000 get growowners(75, 5); 30000 get expown(60, 15) when
        // first is set, otherwise growowners(75, 5) until below 16000. Under 3 * 1800 = 5400 it is
        // expown(100, 50). Each call returns the new count, and the loop ends only at 0.
        if (b < 3LL * (rm.w + rm.h)) {
            b = expown(100, 50);
            what = "feblanks";
        } else if (b < (first ? n / 20 : n / 50)) {
            b = expown(60, 15);
            what = "eblanks";
        } else if (b < n / 10) {
            b = growowners(75, 5);
            what = "_blanks";
        } else {
            b = growowners(30, 1);
            what = "blanks";
        }
        dbg2("%s %lld\n", what, b);
    }
    freeheights();
}

void calcsizes(int progress)
{
    double landsum = 0, seasum = 0;
    int landn = 0, sean = 0;
    // Every province's pixels counted on the work threads, summed in order.
    const int hl = std::clamp(highestland, 0, MAXLAND - 1);
    std::vector<int> sizes(static_cast<size_t>(hl) + 1, 0);
    checkkillfile();
    rmprogress(progress, 0, "Calculating sizes");
    overrows(hl, 16, [&sizes](int ia, int ib) {
        // Bands count from 0 with ib included, provinces from 1, hence both + 1. Each province has
        // its own slot in sizes, so the threads need no lock.
        for (int i = ia + 1; i <= ib + 1; i++) {
            int l = 0, s = 0;
            sizes[static_cast<size_t>(i)] = countlandsea(i, &l, &s);
        }
    });
    for (int i = 1; i <= hl; i++) {
        const int size = sizes[static_cast<size_t>(i)];
        if (seaprov(i)) {
            seasum += size;
            sean++;
        } else {
            landsum += size;
            landn++;
        }
    }
    // Land and sea are averaged apart, and a kind with no provinces gets 0 instead of a division
    // by zero.
    rm.avgsea = sean ? static_cast<float>(seasum / sean) : 0.0f;
    rm.avgland = landn ? static_cast<float>(landsum / landn) : 0.0f;
    for (int i = 1; i <= hl; i++) {
        rmprogress(progress, 100 * i / highestland, "Calculating sizes");
        const float size = static_cast<float>(sizes[static_cast<size_t>(i)]);
        const float a = seaprov(i) ? rm.avgsea : rm.avgland;
        // With an average of 400 pixels, a province below 300 is small and one above 520 is large;
        // 300 to 520 gets neither bit.
        if (size < 0.75f * a) landmap[i].terrain |= tmask(tb_small);
        else if (size > 1.3f * a) landmap[i].terrain |= tmask(tb_large);
    }
}

void bordermountains(int progress)
{
    int made = 0;
    // Rejected pairs use up tries as well, so a map with too few fitting borders ends with fewer
    // mountains instead of looping for ever.
    for (int tries = 0; made < rm.bordermounts && tries < 10000; tries++) {
        rmprogress(progress, tries / 10, "Border Mountains");
        if (highestland < 1) break;
        const int l = 1 + rnd(highestland);
        const int b = randpassnbor(l);
        // A pair with mountains on one side only is still accepted, so a range can grow on from an
        // earlier one.
        if (b < 1 || seaprov(l) || seaprov(b) || (hasmount(l) && hasmount(b))) continue;
        const int len = SB(b, l);
        if (len >= 1) {
            dbg("  seaborder %d-%d = %d\n", b, l, len);
            continue;
        }
        dbg("mount %d l=%d n=%d ok=%d\n", made, l, b, 1);
        landmap[l].terrain |= tmask(tb_mountains);
        landmap[b].terrain |= tmask(tb_mountains);
        mountainborder(l, b, b);
        // Nine times in ten the range goes on to another neighbour of l, with ten draws to find a
        // fitting one. This extra border does not count towards bordermounts.
        if (rnd(100) < 90) {
            for (int k = 0; k < 10; k++) {
                const int e = randpassnbor(l);
                if (e < 1 || seaprov(e) || SB(e, l) >= 1) continue;
                landmap[e].terrain |= tmask(tb_mountains);
                mountainborder(l, e, b);
                break;
            }
        }
        dbg("border mountain %d %d\n", l, b);
        made++;
    }
}

void fixlonelylands()
{
    // The nearest marker among the provinces of the map being made: the
    // plane table was emptied when the map was begun, so its ranges know
    // nothing of them.
    for (int i = 1; i <= highestland; i++) {
        // Neighbour lists are filled from slot 0, so an empty first slot means no neighbours at
        // all.
        if (landmap[i].nbr[0] > 0) continue;
        int best = -1;
        long long bestd = 0;
        for (int j = 1; j <= highestland; j++) {
            if (j == i) continue;
            const long long dx = landmap[j].x - landmap[i].x, dy = landmap[j].y - landmap[i].y;
            const long long d = dx * dx + dy * dy;
            // Squared distances are enough for comparing; on a tie the lower number stays. With a
            // single province on the map best remains -1, and the land is skipped below.
            if (best < 0 || d < bestd) {
                best = j;
                bestd = d;
            }
        }
        dbg("land %d has no exits, adding %d as nbor\n", i, best);
        if (best < 1) {
            dbg("addnborpair: bad land %d\n", best);
            continue;
        }
        addnborpair(i, best);
        if (nbrflags(best, i) & (bf_pass | 32)) setborderflag(i, best, bf_pass);
    }
}

void countborderpixbox(int a, int x0, int x1, int y0, int y1)
{
    // The one shared array is cleared for each call, so results must be read before the next.
    // countborderpixboxinto adds to the caller's array without clearing it; that array needs
    // MAXLAND entries.
    for (int &c : bordercount) c = 0;
    countborderpixboxinto(bordercount, a, x0, x1, y0, y1);
}

void countborderpixboxinto(int *count, int a, int x0, int x1, int y0, int y1)
{
    if (a < 1 || rm.w < 1 || rm.h < 1 || !rmowner) return;
    int lastrow = -1;
    for (int y = y0; y <= y1 && y < rm.h; y++) {
        if (y < 0) continue;
        // Once the province has been met, more than five rows without it end the scan: last seen
        // in row 40, it stops at row 46. On a map that wraps north-south the province may go on at
        // the other edge, so all rows are read.
        if (!rm.vwrap && lastrow >= 0 && y > lastrow + 5) break;
        int xs = x0 < 0 ? 0 : x0;
        // Only pixels whose x and y are both even or both odd are sampled, like one colour of a
        // chessboard. A straight upright border 10 pixels long therefore counts 5.
        if ((xs & 1) != (y & 1)) xs++;
        for (int x = xs; x <= x1 && x < rm.w; x += 2) {
            if (rmowner[rmidx(x, y)] != a) continue;
            lastrow = y;
            const int nb[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto &q : nb) {
                // On an axis that does not wrap, a step over the edge is clamped back to the pixel
                // itself, so the map edge adds nothing. Unowned neighbours are counted under 0.
                const int k = rmowner[rmidx(rmwrapx(q[0]), rmwrapy(q[1]))];
                if (k == a) continue;
                fatalif(k < 0 || k >= MAXLAND, "bad nbor pix");
                count[k]++;
            }
        }
    }
}

void countborderpix(int a)
{
    countborderpixbox(a, 0, rm.w - 1, 0, rm.h - 1);
}

void openenclosedlands()
{
    for (int i = 1; i <= highestland; i++) {
        const landmaprec &m = landmap[i];
        if (m.nbr[0] < 1) continue;
        bool closed = true;
        for (int k = 0; k < MAXNBR && m.nbr[k] > 0; k++)
            if (!(m.nbrflag[k] & bf_impassable)) closed = false;
        if (!closed) continue;
        // Each pass gives every border with bit 32 an even chance to open, and the first pass that
        // opens one or more is the last. A land without such a border stays closed after the 100
        // passes.
        for (int pass = 0; pass < 100; pass++) {
            bool opened = false;
            for (int k = 0; k < MAXNBR && landmap[i].nbr[k] > 0; k++) {
                const int n = landmap[i].nbr[k];
                if (!(landmap[i].nbrflag[k] & 32) || rnd(2) != 0) continue;
                clearborderflag(i, n, bf_impassable);
                if (rnd(2) == 0) setborderflag(i, n, bf_pass);
                opened = true;
            }
            if (opened) break;
        }
    }
}
