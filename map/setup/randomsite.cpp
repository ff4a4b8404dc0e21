/*
 * Draws a magic site that suits a province by picking table rows at random and throwing away those
 * that do not fit. Countsites has to run first, as randomsite ends the program on a count below
 * 50. Randomsite judges rarity, path and level itself and leaves the rest to sitefitsland;
 * randomsite2 repeats it until the site's cluster is found on the map. No draw marks its site
 * used: the caller does that with markusedsite, or a unique site can come up again.
 */
#include "map/setup/randomsite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/exit.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/sitelookup.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

int highestsite = 0;
uint8_t usedsite[USEDSITES];

namespace {

constexpr int SITETRIES = 25000;
constexpr int CLUSTERTRIES = 10000;
constexpr nkey k_cluster = static_cast<nkey>(278);

bool has(uint64_t t, int bit) { return (t & tmask(bit)) != 0; }

// One of the site's placement flags fits the province's terrain.
bool terrainfits(int32_t loc, int lnr)
{
    const uint64_t t = landmap[lnr].terrain;
    const bool sea = has(t, tb_sea);
    // Plain has no test of its own bit here: it is the absence of these seven.
    constexpr uint64_t notplain = tmask(tb_sea) | tmask(tb_highlands) | tmask(tb_swamp) | tmask(tb_waste) |
                                  tmask(tb_forest) | tmask(tb_cave) | tmask(tb_mountains);
    if ((loc & sl_plain) && !(t & notplain)) return true;
    if ((loc & sl_forest) && has(t, tb_forest) && !sea) return true;
    if ((loc & sl_highlands) && (has(t, tb_highlands) || has(t, tb_mountains)) && !sea) return true;
    if ((loc & sl_waste) && has(t, tb_waste)) return true;
    if ((loc & sl_sea) && sea) return true;
    if ((loc & sl_coastal) && iscoastal(lnr)) return true;
    if ((loc & sl_swamp) && has(t, tb_swamp) && !sea) return true;
    if ((loc & sl_deepsea) && has(t, tb_deepsea)) return true;
    if ((loc & sl_cave) && has(t, tb_cave)) return true;
    // Forest under the sea counts as kelp, and the sl_forest test above turns it down.
    if ((loc & sl_kelp) && has(t, tb_forest) && sea) return true;
    if ((loc & sl_shallow) && sea && !has(t, tb_deepsea)) return true;
    return false;
}

bool underground(int lnr)
{
    if (has(landmap[lnr].terrain, tb_undermark)) return true;
    const int p = land2plane(lnr);
    // A province with no plane (below 0) counts as above ground unless it bears its own mark.
    return p >= 0 && (plane[p].pflags & pf_underground) != 0;
}

}  // namespace

void countsites()
{
    int end = 0;
    while (end < MAXSITES - 1 && site[end].path != sitepath_end) end++;
    // With the end row at 60 this gives 59; an empty table gives -1.
    highestsite = end - 1;
    std::memset(usedsite, 0, sizeof usedsite);
}

void markusedsite(int snr)
{
    if (snr >= 0 && snr < USEDSITES) usedsite[snr] = 1;
}

int sitefitsland(int snr, int lnr)
{
    if (snr < 0 || snr >= MAXSITES || lnr < 0 || lnr >= MAXLAND) return 0;
    const int32_t loc = site[snr].loc;
    if (!terrainfits(loc, lnr)) return 0;
    if ((loc & sl_notearly) && gameinfo.era == 1) return 0;
    if ((loc & sl_notmiddle) && gameinfo.era == 2) return 0;
    if ((loc & sl_notlate) && gameinfo.era == 3) return 0;
    if ((loc & sl_unique) && snr < USEDSITES && usedsite[snr]) return 0;
    if ((loc & sl_nocave) && has(landmap[lnr].terrain, tb_cave)) return 0;
    // The rule works one way: an underground province needs the flag, but a site with the flag may
    // stand above ground too.
    if (underground(lnr) && !(loc & sl_underground)) return 0;
    return 1;
}

int randomsite(int lnr, int rarity, int path, int level)
{
    fatalif(lnr < 0 || lnr > MAXLAND - 2, "randomsite: bad lnr");
    fatalif(rarity < 0 || rarity > 13, "randomsite: bad rarity");
    if (highestsite < 50) {
        char msg[80];
        std::snprintf(msg, sizeof msg, "randomsite: bad highestsite %d", highestsite);
        fatalerror(msg);
        return -1;
    }
    // Rare rows follow the common ones, so the draw starts at the first row
    // of the wanted rarity.
    int first = 1;
    // When no row has the rarity, first stays at 1 and the call runs through its tries to -1.
    for (int s = 1; s <= highestsite; s++)
        if (site[s].rarity == rarity) {
            first = s;
            break;
        }
    for (int judged = 0;; judged++) {
        // Drawn before the limit is tested, so a failed call takes 25001 numbers from the
        // generator; testing first would shift what is drawn afterwards.
        const int pos = first + rndn(highestsite - first + 1);
        if (judged >= SITETRIES) break;
        const siterec &s = site[pos];
        if (s.rarity != rarity) continue;
        if (path != -1 && s.path != path) continue;
        if (level != -1 && s.level != level) continue;
        if (sitefitsland(pos, lnr)) return pos;
    }
    dbg("Can't find any site lnr%d rarity%d path%d lvl%d\n", lnr, rarity, path, level);
    return -1;
}

int randomsite2(int lnr, int rarity, int path, int level)
{
    // The clusters on the map, looked up once: most drawn thrones belong to
    // a cluster that is not there, and asking the whole map for each of
    // them would cost a scan of every province. A cluster that is there is
    // still asked for, as the pick among its provinces draws a number.
    std::vector<int> present;
    const int top = highestland < MAXLAND ? highestland : MAXLAND - 1;
    for (int l = 1; l <= top; l++) {
        const int v = gf2(l, k_cluster, 1, 1, 1, 0);
        if (std::find(present.begin(), present.end(), v) == present.end()) present.push_back(v);
    }
    for (int i = 0; i < CLUSTERTRIES; i++) {
        const int s = randomsite(lnr, rarity, path, level);
        // A failed draw uses up one attempt and the loop goes on, so a province that nothing fits
        // costs the full 10000 rounds of randomsite.
        if (s < 1) continue;
        const int cluster = siteattr(s, k_cluster);
        if (cluster == 0 || std::find(present.begin(), present.end(), cluster) == present.end()) continue;
        if (randlandwithattr(k_cluster, cluster, 1) >= 0) return s;
    }
    return -1;
}
