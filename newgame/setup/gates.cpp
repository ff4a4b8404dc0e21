/*
 * Joins the planes of a world and prepares home provinces. Gateways come either from matching gate
 * numbers on the map or from digging under nearby provinces of another plane; both ways add a
 * neighbour pair and then set the gateway bit on each end. Digging relies on that bit to count how
 * many gateways a connected cave already has. The rest fits a home's terrain bits to its nation
 * and records which provinces a nation knows.
 */
#include "newgame/setup/gates.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "world/units/unitlists.h"
#include "map/graph/graph.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/nations/nation.h"
#include "world/orders/comsel.h"
#include "world/orders/infolevel.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"

namespace {

constexpr nkey k_likesterr = static_cast<nkey>(716);
constexpr nkey k_likescaveterr = static_cast<nkey>(717);
constexpr nkey k_likesseaterr = static_cast<nkey>(718);
constexpr nkey k_hatesterr = static_cast<nkey>(719);
constexpr int GATETRIES = 250;

int top() { return highestland < MAXLAND ? highestland : MAXLAND - 1; }
bool has(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }
void mark(int lnr, int bit) { landmap[lnr].terrain |= tmask(bit); }

// The caves of the province's plane reachable from it through caves, the
// province first; only the province itself when it lies on no plane.
std::vector<int> cavearea(int lnr)
{
    std::vector<int> area{lnr};
    const int pl = land2plane(lnr);
    if (pl < 0) return area;
    // Shared between calls, so it has to be wiped each time before the search begins.
    static uint8_t seen[MAXLAND];
    std::memset(seen, 0, sizeof seen);
    seen[lnr] = 1;
    // The list doubles as the queue: caves appended here are visited later in the same loop. It is
    // walked by index because push_back may move the elements.
    for (size_t i = 0; i < area.size(); i++) {
        const int a = area[i];
        for (int k = 0; k < MAXNBR; k++) {
            const int d = landmap[a].nbr[k];
            if (d <= 0) break;
            if (d >= MAXLAND || seen[d] || !has(d, tb_cave) || land2plane(d) != pl) continue;
            seen[d] = 1;
            area.push_back(d);
        }
    }
    return area;
}

// Going through 32 unsigned bits keeps a mask with its top bit set from spilling into the upper
// half: -2147483648 becomes 0x80000000, not 0xFFFFFFFF80000000.
uint64_t masktoterrain(int v) { return static_cast<uint32_t>(v); }

}  // namespace

int connectgateways()
{
    if (highestplane < 1) return 0;
    int links = 0, found = 0;
    // Provinces numbered before the first one of plane 1 are met only as the far end, in the inner
    // loop.
    for (int f = plane[1].first; f >= 1 && f <= top(); f++) {
        const int g = landmap[f].gate;
        if (g == 0) continue;
        found++;
        const int pf = land2plane(f);
        dbg("connectgateways: gate %d found in lnr %d[%d]\n", g, f, pf);
        for (int h = 1; h <= top(); h++) {
            if (std::abs(landmap[h].gate) != std::abs(g) || land2plane(h) == pf) continue;
            addnborpair(f, h);
            mark(f, tb_gateway);
            mark(h, tb_gateway);
            links++;
        }
    }
    dbg("connectgateways: %d/%d\n", links, found);
    return links;
}

int cavefill(int lnr, uint64_t set, uint64_t clear)
{
    if (lnr <= 0 || lnr >= MAXLAND || !has(lnr, tb_cave)) return 0;
    const std::vector<int> area = cavearea(lnr);
    // Clearing comes last, so a bit present in both masks ends up removed. The area was collected
    // beforehand, so changing the terrain here cannot cut the search short.
    for (int l : area) landmap[l].terrain = (landmap[l].terrain | set) & ~clear;
    return static_cast<int>(area.size());
}

int gengates(int a, int b)
{
    if (a < 0 || b < 0 || a >= MAXPLANES || b >= MAXPLANES) return 0;
    static uint8_t gates[MAXLAND];
    std::memset(gates, 0, sizeof gates);
    int made = 0;
    // The first pass accepts only land above. The second accepts sea as well, but skips caves that
    // already have a gateway.
    for (int pass = 0; pass < 2; pass++) {
        makelandlist(-1, 0, a);
        for (int d = nextland(); d >= 0; d = nextland()) {
            dbg2("gengates: l%d\n", d);
            if (has(d, tb_cavewall)) continue;
            int n = 0, g = 0;
            if (has(d, tb_cave)) {
                for (int l : cavearea(d)) {
                    n++;
                    g += has(l, tb_gateway);
                }
            }
            // A cave of 8 provinces with 2 gateways may still get a third, while a cave of 3 stops
            // at one because 3 / 4 is 0. A province that is not a cave counts 0 of 0 and passes.
            if (g > n / 4) continue;
            if (g >= 1 && rndn(100) < 25) continue;
            if (pass == 1 && g >= 1) continue;
            for (int t = 0; t < GATETRIES; t++) {
                int x = landmap[d].x, y = landmap[d].y;
                // The first try uses the province's own position; later ones shift it by -100 to
                // 99 on each axis.
                if (t >= 1) {
                    x += rndn(200) - 100;
                    y += rndn(200) - 100;
                }
                const int below = nearestland(float(x), float(y), a);
                const int up = nearestland(float(x), float(y), b);
                dbg2("gengates: l%d(%d) sl%d at %d,%d to l%d (cavesize %d, gates %d)\n", d, t, below, x, y, up, n,
                     g);
                // The shifted point must still be nearest to d on its own plane, so the gateway
                // lies over d. A province already used in this call is refused as the upper end.
                if (below != d || up <= 0 || up >= MAXLAND || gates[up]) continue;
                if (pass == 0 && has(up, tb_sea)) continue;
                // Further gateways of the same cave must not come up beside an existing one.
                if (g >= 1 && nbrwithterrain(up, tmask(tb_gateway)) > 0) continue;
                addnborpair(d, up);
                gates[d]++;
                gates[up]++;
                mark(d, tb_gateway);
                mark(up, tb_gateway);
                // The sea fills the whole connected cave, not just d, and takes its forest and
                // swamp away.
                if (has(up, tb_sea)) {
                    const int k = cavefill(d, tmask(tb_sea) | tmask(tb_deepsea), tmask(tb_forest) | tmask(tb_swamp));
                    dbg("gengates: cave flooded %d\n", k);
                }
                made++;
                break;
            }
        }
    }
    dbg("gengates: %d\n", made);
    return made;
}

void setcapterrain(int n, int p)
{
    if (n < 0 || p < 1 || p >= MAXLAND) return;
    uint64_t t = landmap[p].terrain;
    // These bits stay even when hated, because they decide which of the branches below applies.
    constexpr uint64_t keep = tmask(tb_sea) | tmask(tb_deepsea) | tmask(tb_cave);
    t &= ~(masktoterrain(nationdefattr(n, k_hatesterr)) & ~keep);
    constexpr uint64_t landkinds =
        tmask(tb_highlands) | tmask(tb_swamp) | tmask(tb_waste) | tmask(tb_forest) | tmask(tb_farm);
    const uint64_t swamp = tmask(tb_swamp), forest = tmask(tb_forest), highlands = tmask(tb_highlands);
    if (t & tmask(tb_cave)) {
        t &= ~landkinds;
        const uint64_t like = masktoterrain(nationdefattr(n, k_likescaveterr));
        // Nothing is added when a liked bit is still there; otherwise the first match in the order
        // swamp, forest, highlands is the only one added.
        if (like && !(like & t)) {
            if (like & swamp)
                t |= swamp;
            else if (like & forest)
                t |= forest;
            else if (like & highlands)
                t |= highlands;
        }
    } else if (t & tmask(tb_sea)) {
        // Forest goes even if liked, and returns only when no other liked bit is present.
        t &= ~forest;
        const uint64_t like = masktoterrain(nationdefattr(n, k_likesseaterr));
        if (like && !(like & t) && (like & forest)) t |= forest;
    } else {
        t &= ~landkinds;
        const uint64_t like = masktoterrain(nationdefattr(n, k_likesterr));
        if (like && !(like & t)) {
            // The first match wins, so a nation liking both waste and forest gets waste. A liking
            // for mountains is met with forest, and one for highlands gives forest or highlands at
            // even odds.
            if (like & tmask(tb_waste))
                t |= tmask(tb_waste);
            else if (like & swamp)
                t |= swamp;
            else if (like & (forest | tmask(tb_mountains)))
                t |= forest;
            else if (like & highlands)
                t |= rndn(100) < 50 ? forest : highlands;
            else if (like & tmask(tb_farm))
                t |= tmask(tb_farm);
        }
    }
    landmap[p].terrain = t;
}

int discover(int n)
{
    if (n < 0 || n >= LANDNATIONS) return 0;
    clearcomsel();
    clearinfocache();
    int count = 0;
    for (int l = 1; l <= top(); l++) {
        // Read as signed, so a stored byte above 127 counts as not yet known.
        if (static_cast<int8_t>(land[l].knows[n]) > 0) continue;
        if (!(infolevel(l, n) & il_known)) continue;
        land[l].knows[n] = 1;
        count++;
    }
    // Cleared again because the knowledge marks have changed since the levels were worked out.
    clearinfocache();
    dbg("discover: p%d = %d\n", n, count);
    return count;
}
