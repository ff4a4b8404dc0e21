#include "map/gen/growth.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "map/gen/grid.h"
#include "map/gen/rmstate.h"
#include "map/gen/territory.h"
#include "map/graph/graph.h"
#include "runtime/bands.h"
#include "runtime/exit.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "runtime/seam.h"
#include "world/provinces/land.h"
#include "world/provinces/terrain.h"

namespace {

bool seaprov(int l)
{
    return (landmap[l].terrain & tmask(tb_sea)) != 0;
}

int nearlanddist()
{
    return static_cast<int>(0.2f * rm.mindist);
}

// The held answers of nearland, a byte a pixel, and of the sea test, a bit
// a pixel; empty when not held.
std::vector<uint8_t> nearheld;
std::vector<uint64_t> seaheld;

// The sea test of the pixel at index at.
inline bool seaat(long long at)
{
    if (!seaheld.empty()) return (seaheld[static_cast<size_t>(at >> 6)] >> (at & 63) & 1) != 0;
    return rmh[at] < rm.sealevel;
}

// Land near a pixel: coasts are judged a fifth of the capital spacing away.
int nearland(int x, int y)
{
    if (!nearheld.empty()) return nearheld[static_cast<size_t>(rmidx(x, y))];
    return landnear(x, y, nearlanddist());
}

int16_t *copyowners()
{
    const long long n = static_cast<long long>(rm.w) * rm.h;
    int16_t *c = static_cast<int16_t *>(rmgridalloc(n * 2));
    rmgridcopy(c, rmowner, n * 2);
    return c;
}

}  // namespace

namespace {

// rmwrapx and rmwrapy on the grid's size held in registers.
inline int wrapin(int v, int n, int wraps)
{
    if (static_cast<unsigned>(v) < static_cast<unsigned>(n)) return v;
    if (wraps) {
        v %= n;
        return v < 0 ? v + n : v;
    }
    return v < 0 ? 0 : (v >= n ? n - 1 : v);
}

struct walkgrid {
    const int16_t *own;
    int w, h, hwrap, vwrap;
    long long limit;  // steps before a walk gives up
};

// The walk of province i from (x, y) in steps of s pixels, each step two
// numbers of the run, until it stands on a pixel not its province's (or
// gives up): the pixel's place. With the door fixed the generator's state
// is held in a register (its bits above the 31st left unmasked, as they
// never reach the numbers).
template <int S>
long long walkfixed(seamrun &r, const walkgrid &g, int x, int y, int i, bool *gaveup)
{
    constexpr uint32_t mul = 1103515245u, add = 12345u, mask = 0x7fffffffu;
    uint32_t v = r.x;
    long long steps = 0, at;
    for (;;) {
        const uint32_t a = (v * mul + add) & mask;
        v = v * (mul * mul) + (mul * add + add);
        const uint32_t b = v & mask;
        x += S * (static_cast<int>(a % 3u) - 1);
        y += S * (static_cast<int>(b % 3u) - 1);
        if (static_cast<unsigned>(x) >= static_cast<unsigned>(g.w)) x = wrapin(x, g.w, g.hwrap);
        if (static_cast<unsigned>(y) >= static_cast<unsigned>(g.h)) y = wrapin(y, g.h, g.vwrap);
        at = static_cast<long long>(y) * g.w + x;
        if (++steps > g.limit) {
            *gaveup = true;
            break;
        }
        if (g.own[at] != i) break;
    }
    r.x = v & mask;
    return at;
}

long long walkopen(seamrun &r, const walkgrid &g, int s, int x, int y, int i, bool *gaveup)
{
    long long steps = 0;
    do {
        int a, b;
        seamrunpair(r, &a, &b);
        x = wrapin(x + s * (a % 3 - 1), g.w, g.hwrap);
        y = wrapin(y + s * (b % 3 - 1), g.h, g.vwrap);
        if (++steps > g.limit) {
            *gaveup = true;
            break;
        }
    } while (g.own[static_cast<long long>(y) * g.w + x] == i);
    return static_cast<long long>(y) * g.w + x;
}

}  // namespace

void holdheights()
{
    const int d = nearlanddist();
    const long long n = static_cast<long long>(rm.w) * rm.h;
    std::vector<uint8_t> held(static_cast<size_t>(n));
    std::vector<uint64_t> sea(static_cast<size_t>((n + 63) / 64), 0);
    overrows(rm.h, 16, [&held, d](int ya, int yb) {
        for (int y = ya; y <= yb; y++)
            for (int x = 0; x < rm.w; x++) held[static_cast<size_t>(rmidx(x, y))] = static_cast<uint8_t>(landnear(x, y, d));
    });
    // A word of sea bits a piece: no two pieces share one.
    const int words = static_cast<int>(sea.size());
    overrows(words, 4096, [&sea, n](int wa, int wb) {
        for (int k = wa; k <= wb; k++) {
            uint64_t bits = 0;
            for (long long at = 64LL * k, e = std::min(n, 64LL * k + 64); at < e; at++)
                bits |= static_cast<uint64_t>(rmh[at] < rm.sealevel) << (at & 63);
            sea[static_cast<size_t>(k)] = bits;
        }
    });
    nearheld = std::move(held);
    seaheld = std::move(sea);
}

void freeheights()
{
    std::vector<uint8_t>().swap(nearheld);
    std::vector<uint64_t>().swap(seaheld);
}

int seedowners(int s)
{
    int claims = 0;
    const walkgrid g = {rmowner, rm.w, rm.h, rm.hwrap, rm.vwrap, static_cast<long long>(rm.w) * rm.h};
    for (int i = 1; i <= highestland; i++) {
        int x0 = landmap[i].x, y0 = landmap[i].y;
        if (s == 2) {
            x0 &= ~1;
            y0 &= ~1;
        }
        x0 = wrapin(x0, g.w, g.hwrap);
        y0 = wrapin(y0, g.h, g.vwrap);
        // The walk and the draw of its claim are one run of the generator:
        // they change nothing until the run is handed on. A province that
        // owns every pixel its walk can reach would walk for ever: the walk
        // gives up after as many steps as the map has pixels.
        bool claim;
        long long at;
        seamrun r;
        do {
            r = seamrunbegin();
            bool gaveup = false;
            if (!r.fixed) at = walkopen(r, g, s, x0, y0, i, &gaveup);
            else if (s == 1) at = walkfixed<1>(r, g, x0, y0, i, &gaveup);
            else if (s == 2) at = walkfixed<2>(r, g, x0, y0, i, &gaveup);
            else at = walkopen(r, g, s, x0, y0, i, &gaveup);
            claim = false;
            if (!gaveup && g.own[at] == 0) {
                const bool sea = seaat(at);
                if (seaprov(i)) claim = sea;
                else claim = !sea || seamrunnext(r) % 100 <= 14;
            }
        } while (!seamrunend(r));
        if (!claim) continue;
        rmowner[at] = static_cast<int16_t>(i);
        claims++;
    }
    return claims;
}

// The draws of a row are one run of the generator; the pixels a row claims
// are noted so that a row whose run is refused (another thread drew) can be
// given back and drawn again. A claimed pixel was always unowned.
namespace {

template <class Row>
int rowruns(Row row)
{
    std::vector<long long> claimed;
    claimed.reserve(static_cast<size_t>(rm.w) * 2);
    int unowned = 0;
    for (int y = 0; y < rm.h; y++) {
        for (;;) {
            seamrun r = seamrunbegin();
            claimed.clear();
            const int n = row(y, r, claimed);
            if (seamrunend(r)) {
                unowned += n;
                break;
            }
            for (long long at : claimed) rmowner[at] = 0;
        }
    }
    return unowned;
}

}  // namespace

namespace {

// A pixel of a growing pass that may claim: owned, with an unowned pixel
// among the nine it may aim at; `before` owned pixels of its row, none of
// which may claim, come between it and the one before.
struct growpix {
    int32_t x, before;
};

// A bit for each unowned pixel of the n (at most 64) from row[x0], found
// four at a time: a lane of a word of four owners (0 .. 32767) is 0 when
// neither it nor it plus 0x7fff has its top bit.
inline uint64_t unowned4(const int16_t *row, int x0, int n)
{
    constexpr uint64_t low = 0x7fff7fff7fff7fffULL, tops = 0x8000800080008000ULL;
    // The top bits of lanes 0..3 (bits 15, 31, 47, 63) gathered to bits 0..3.
    constexpr uint64_t gather = (uint64_t{1} << 48) + (uint64_t{1} << 33) + (uint64_t{1} << 18) + (uint64_t{1} << 3);
    uint64_t bits = 0;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        uint64_t v;
        std::memcpy(&v, row + x0 + k, sizeof v);
        const uint64_t zero = ~(((v & low) + low) | v) & tops;
        bits |= (((zero >> 15) * gather) >> 48 & 0xf) << k;
    }
    for (; k < n; k++) bits |= static_cast<uint64_t>(row[x0 + k] == 0) << k;
    return bits;
}

}  // namespace

int growowners(int a, int b)
{
    int16_t *copy = copyowners();
    const int w = rm.w, h = rm.h;
    const long long n = static_cast<long long>(w) * h;
    // An owned pixel whose nine aims are all owned draws its two numbers
    // and claims nothing, whatever the pass claimed before it: the owners
    // only ever fill in. The pixels that may claim are listed row by row
    // on the work threads; the pass visits them alone and steps the run
    // over the numbers of the others.
    growpix *list = static_cast<growpix *>(rmgridalloc(n * static_cast<long long>(sizeof(growpix))));
    std::vector<int> count(static_cast<size_t>(h)), tail(static_cast<size_t>(h)), unowned(static_cast<size_t>(h));
    overrows(h, 16, [&](int ya, int yb) {
        const int nw = (w + 63) / 64;
        // Per pixel of the row, a bit a pixel: unowned above, on or below
        // it; owned itself; and with an unowned pixel among its nine.
        std::vector<uint64_t> blank(static_cast<size_t>(nw)), owned(static_cast<size_t>(nw));
        for (int y = ya; y <= yb; y++) {
            const int16_t *rows[3] = {copy + rmidx(0, rmwrapy(y - 1)), copy + rmidx(0, y), copy + rmidx(0, rmwrapy(y + 1))};
            for (int k = 0; k < nw; k++) {
                const int x0 = 64 * k, n = std::min(64, w - x0);
                const uint64_t all = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
                blank[static_cast<size_t>(k)] = (unowned4(rows[0], x0, n) | unowned4(rows[1], x0, n) | unowned4(rows[2], x0, n)) & all;
                owned[static_cast<size_t>(k)] = ~unowned4(rows[1], x0, n) & all;
            }
            growpix *out = list + rmidx(0, y);
            int k = 0, before = 0;
            for (int j = 0; j < nw; j++) {
                const uint64_t z = blank[static_cast<size_t>(j)];
                const uint64_t west = j > 0 ? blank[static_cast<size_t>(j) - 1] >> 63 : 0;
                const uint64_t east = j + 1 < nw ? blank[static_cast<size_t>(j) + 1] << 63 : 0;
                uint64_t open = z | (z << 1) | west | (z >> 1) | east;
                // The first and last columns aim across the seam or at themselves.
                const int x0 = 64 * j;
                for (int x : {0, w - 1}) {
                    if (x < x0 || x >= x0 + 64) continue;
                    const int xs[3] = {rmwrapx(x - 1), x, rmwrapx(x + 1)};
                    bool o = false;
                    for (const int16_t *row : rows)
                        for (int cx : xs) o |= row[cx] == 0;
                    const uint64_t bit = uint64_t{1} << (x - x0);
                    open = o ? open | bit : open & ~bit;
                }
                const uint64_t own = owned[static_cast<size_t>(j)];
                uint64_t may = own & open;
                int last = 0;  // bits of the word already counted
                while (may) {
                    const int b = __builtin_ctzll(may);
                    const uint64_t between = own & ((uint64_t{1} << b) - 1) & ~((uint64_t{1} << last) - 1);
                    before += __builtin_popcountll(between);
                    out[k++] = {x0 + b, before};
                    before = 0;
                    last = b + 1;
                    may &= may - 1;
                }
                if (last < 64) before += __builtin_popcountll(own & ~((uint64_t{1} << last) - 1));
            }
            int blanks = w;
            for (int j = 0; j < nw; j++) blanks -= __builtin_popcountll(owned[static_cast<size_t>(j)]);
            count[static_cast<size_t>(y)] = k;
            tail[static_cast<size_t>(y)] = before;
            unowned[static_cast<size_t>(y)] = blanks;
        }
    });
    // The jumps over the numbers of 0 .. w pixels that claim nothing.
    std::vector<seamjump> over(static_cast<size_t>(w) + 1);
    over[0] = {1, 0};
    const seamjump pair = seamjumpafter(2);
    for (int k = 1; k <= w; k++) over[static_cast<size_t>(k)] = seamjumpthen(over[static_cast<size_t>(k) - 1], pair);
    auto row = [&](int y, seamrun &r, std::vector<long long> &claimed) {
        const growpix *in = list + rmidx(0, y);
        for (int k = 0; k < count[static_cast<size_t>(y)]; k++) {
            const int x = in[k].x;
            seamrunskip(r, over[static_cast<size_t>(in[k].before)], 2LL * in[k].before);
            const int e = copy[rmidx(x, y)];
            int p, q;
            seamrunpair(r, &p, &q);
            const int dy = p % 3 - 1;
            const int dx = q % 3 - 1;
            const int tx = rmwrapx(x + dx), ty = rmwrapy(y + dy);
            const long long at = rmidx(tx, ty);
            int16_t &t = rmowner[at];
            if (t != 0) continue;
            const bool sea = seaat(at);
            bool claim;
            if (seaprov(e)) {
                if (sea && !nearland(tx, ty)) claim = true;
                else claim = seamrunnext(r) % 100 < b;
            } else {
                if (!sea) claim = true;
                else claim = seamrunnext(r) % 100 < a || nearland(tx, ty);
            }
            if (!claim) continue;
            t = static_cast<int16_t>(e);
            claimed.push_back(at);
        }
        const int last = tail[static_cast<size_t>(y)];
        seamrunskip(r, over[static_cast<size_t>(last)], 2LL * last);
        return unowned[static_cast<size_t>(y)];
    };
    const int blanks = rowruns(row);
    freeif(list);
    freeif(copy);
    return blanks;
}

int expown(int a, int b)
{
    dbg2("expown\n");
    int16_t *copy = copyowners();
    const int w = rm.w;
    // Only unowned pixels draw, and a row claims only the pixel it is at:
    // the unowned pixels ahead are those of the copy, found 64 at a time.
    auto row = [&](int y, seamrun &r, std::vector<long long> &claimed) {
        int unowned = 0;
        for (int x0 = 0; x0 < w; x0 += 64)
            for (uint64_t blanks = unowned4(copy + rmidx(0, y), x0, std::min(64, w - x0)); blanks;
                 blanks &= blanks - 1) {
                const int x = x0 + __builtin_ctzll(blanks);
                const long long at = rmidx(x, y);
                int16_t &p = rmowner[at];
                if (p != 0) continue;
                unowned++;
                const bool sea = seaat(at);
                bool done = false;
                for (int dy = -1; dy <= 1 && !done; dy++)
                    for (int dx = -1; dx <= 1 && !done; dx++) {
                        const int nx = rmwrapx(x + dx), ny = rmwrapy(y + dy);
                        const int o = copy[rmidx(nx, ny)];
                        if (o == 0) continue;
                        if (seamrunnext(r) % 100 >= a) continue;
                        bool claim;
                        if (!seaprov(o)) {
                            if (!sea) claim = true;
                            else claim = seamrunnext(r) % 100 < 25 || nearland(nx, ny);
                        } else {
                            if (sea && !nearland(nx, ny)) claim = true;
                            else claim = seamrunnext(r) % 100 < b;
                        }
                        if (claim) {
                            p = static_cast<int16_t>(o);
                            claimed.push_back(at);
                            done = true;
                        }
                    }
            }
        return unowned;
    };
    const int unowned = rowruns(row);
    freeif(copy);
    return unowned;
}

void prettifyborders(int passes, int progress)
{
    for (int n = 0; n < passes; n++) {
        checkkillfile();
        rmprogress(progress, 100 * n / passes, "Prettifying borders");
        int16_t *copy = copyowners();
        // Each row reads the copy and writes only its own pixels, so the rows
        // go band by band on the work threads.
        overrows(rm.h, 32, [copy](int ya, int yb) {
            // The last owner unlike the pixel's in the block: a pixel that
            // changes has at least five such, so it is always this block's.
            int last = 1;
            for (int y = ya; y <= yb; y++) {
                // Rows and columns of the block, wrapped or clamped once a
                // row and a column; the block is read in the same order.
                const int16_t *rows[3] = {copy + rmidx(0, rmwrapy(y - 1)), copy + rmidx(0, y),
                                          copy + rmidx(0, rmwrapy(y + 1))};
                for (int x = 0; x < rm.w; x++) {
                    const int u = rows[1][x];
                    // A pixel amid its own province changes nothing.
                    if (x > 0 && x + 1 < rm.w) {
                        const int16_t *a = rows[0] + x - 1, *b = rows[1] + x - 1, *c = rows[2] + x - 1;
                        if (a[0] == u && a[1] == u && a[2] == u && b[0] == u && b[2] == u && c[0] == u &&
                            c[1] == u && c[2] == u)
                            continue;
                    }
                    const int xs[3] = {x > 0 ? x - 1 : rmwrapx(x - 1), x, x + 1 < rm.w ? x + 1 : rmwrapx(x + 1)};
                    int same = 0;
                    for (const int16_t *row : rows)
                        for (int cx : xs) {
                            const int o = row[cx];
                            if (o == u) same++;
                            else last = o;
                        }
                    if (same <= 4) rmowner[rmidx(x, y)] = static_cast<int16_t>(last);
                }
            }
        });
        freeif(copy);
    }
}

void FindAllNbors(int progress)
{
    for (int i = 0; i <= highestland && i < MAXLAND; i++) {
        for (int k = 0; k < MAXNBR; k++) {
            landmap[i].nbr[k] = 0;
            landmap[i].nbrflag[k] = 0;
        }
    }
    // Each province's rows and columns, so that its count scans only them:
    // no other row holds a pixel of it, and the counts are the same.
    static rmboxrec box[MAXLAND];
    ownerboxes(box);
    // The border counts read only the owner map: every province's are
    // found first, on the work threads, and the pairs are then made in the
    // order of the provinces.
    const int hl = std::clamp(highestland, 0, MAXLAND - 1);
    std::vector<std::vector<int16_t>> found(static_cast<size_t>(hl) + 1);
    checkkillfile();
    rmprogress(progress, 0, "Finding all neighbors");
    overrows(hl, 8, [&](int ia, int ib) {
        std::vector<int> count(MAXLAND);
        for (int i = ia + 1; i <= ib + 1; i++) {
            std::fill(count.begin(), count.end(), 0);
            if (box[i].x1 >= 0) countborderpixboxinto(count.data(), i, box[i].x0, box[i].x1, box[i].y0, box[i].y1);
            for (int j = 1; j <= hl; j++)
                if (j != i && count[static_cast<size_t>(j)] > 3) found[static_cast<size_t>(i)].push_back(static_cast<int16_t>(j));
        }
    });
    for (int i = 1; i <= hl; i++) {
        rmprogress(progress, 100 * i / highestland, "Finding all neighbors");
        for (int j : found[static_cast<size_t>(i)]) {
            dbg3("  nbor %d-%d\n", i, j);
            addnborpair(i, j);
        }
        dbg2("  Nbors for %d = %d\n", i, static_cast<int>(found[static_cast<size_t>(i)].size()));
    }
}

void disownedges(int progress)
{
    dbg("disownedges\n");
    if (!rmimage) return;
    rmprogress(progress, 0, "Disown Edges");
    overrows(rm.h, 64, [](int ya, int yb) {
        for (int y = ya; y <= yb; y++)
            for (int x = 0; x < rm.w; x++)
                if (rmimage[rmidx(x, y) * 4 + 3] < 50) rmowner[rmidx(x, y)] = 0;
    });
}
