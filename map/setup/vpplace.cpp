/*
 * Picks provinces for the wanted throne levels, then has the thrones built and the provinces
 * stocked. placethrones first marks the nations' start provinces as unfit and trims the wanted
 * counts, then calls placevp for one throne at a time. placevp records the level in the throne
 * bits of lval3. Stocking has to follow, because garrisons and site chances read those bits.
 */
#include "map/setup/vpplace.h"

#include <chrono>
#include <cstdint>

#include "scene3d/progress.h"
#include "map/graph/graph.h"
#include "map/reader/mapfile.h"
#include "map/setup/randomsite.h"
#include "map/setup/stocking.h"
#include "newgame/setup/thrones.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/sites.h"
#include "world/provinces/terrain.h"
#include "world/tables/worldrecs.h"

placethronessteps placethronestimes;

namespace {

double msince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

constexpr int VICTORY_THRONES = 6;
constexpr int MAPTHRONETRIES = 10000;  // tries that look only at the map's throne marks
constexpr int VPTRIES = 25000;

int vplevel(int lnr) { return land[lnr].lval3 & thronemask; }

bool has(int lnr, int bit) { return (landmap[lnr].terrain & tmask(bit)) != 0; }

}  // namespace

int placevp(int level)
{
    if (highestland < 1) return 0;
    // The spacing asked for is c / 20, and c drops by one every 128 draws. When unmarked provinces
    // come into play at t = 10000, c is 41 and the spacing 2; it is 1 from t = 10240 and 0 from t
    // = 12800, so a crowded map can still yield a place.
    int c = 119;
    for (int t = 0;; t++) {
        const int p = rndn(highestland) + 1;
        const int mindist = c / 20;
        if (t % 100 == 0) {
            // Keeps the window alive: the search may take many draws.
            showprogress("");
            dbg2("... trying %d, mindist %d\n", p, mindist);
        }
        bool take = false;
        // A province that already has a level is passed over, so repeated calls pick different
        // ones.
        if (p < MAXLAND && vplevel(p) == 0) {
            if (t < MAPTHRONETRIES) {
                take = has(p, tb_throne) && !has(p, tb_void) && !has(p, tb_cavewall);
                if (take) dbg("goodvp in %d, tries %d\n", p, t);
            } else {
                take = !has(p, tb_nothrone) && !has(p, tb_void) && !has(p, tb_cavewall) && thronevalue(p) < 1 &&
                       vpdist(p) >= mindist;
                if (take) dbg("VP in %d, mindist %d\n", p, mindist);
            }
        }
        if (take) {
            land[p].lval3 = int16_t((land[p].lval3 & ~thronemask) | level);
            return 1;
        }
        if (t > VPTRIES) {
            dbg("failed to put VP\n");
            return 0;
        }
        if (t % 128 == 127) c--;
    }
}

void placethrones()
{
    countsites();
    for (int n = 0; n < 500; n++) {
        const int l = specstart[n];
        if (l >= 1 && l < MAXLAND) landmap[l].terrain |= tmask(tb_nothrone);
    }
    // The counts are signed bytes of the game info.
    int want[3];
    for (int i = 0; i < 3; i++) want[i] = static_cast<int8_t>(gameinfo.thrones[i]);
    // With 30 provinces the limit is 10: counts of 8, 3 and 1 become 6, 3 and 1, since the lowest
    // level still above zero gives way first. Each cut lowers victoryval by that throne's level,
    // but not below 1.
    while (want[0] + want[1] + want[2] > highestland / 3) {
        dbg("too many thrones %d, reducing\n", want[0] + want[1] + want[2]);
        int i = 0;
        while (i < 3 && want[i] <= 0) i++;
        if (i == 3) break;
        want[i]--;
        gameinfo.victoryval = int16_t(gameinfo.victoryval - (i + 1));
        if (gameinfo.victoryval <= 1) gameinfo.victoryval = 1;
    }
    for (int i = 0; i < 3; i++) gameinfo.thrones[i] = uint8_t(want[i]);
    placethronestimes = {};
    auto t0 = std::chrono::steady_clock::now();
    // A miss ends only its own level; the higher levels still get their tries.
    for (int level = 1; level <= 3; level++)
        for (int k = 0; k < want[level - 1]; k++)
            if (!placevp(level)) break;
    placethronestimes.victorypoints = msince(t0);
    t0 = std::chrono::steady_clock::now();
    if (gameinfo.victory == VICTORY_THRONES) {
        createthrones();
        thrones2vp();
    }
    placethronestimes.thrones = msince(t0);
    t0 = std::chrono::steady_clock::now();
    stocklands();
    placethronestimes.stocking = msince(t0);
    for (int p = 0; p <= highestplane && p < MAXPLANES; p++) updatecaveplane(p);
}
