/*
 * Rolls extra terrain bits for a plane's provinces, judges whether a plane has too few features,
 * keeps one spare copy of the height field and finds the province marker nearest a point. The
 * province loops walk the plane's range from first to last and skip numbers below 1. SaveRMH fills
 * the single backup and RestoreRMH copies it back, as often as wanted, until freermhbackup or the
 * next SaveRMH drops it.
 */
#include "map/gen/terrains.h"

#include <cmath>
#include <cstring>

#include "map/gen/rmstate.h"
#include "runtime/heap.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "world/game/settings.h"
#include "world/provinces/land.h"
#include "world/provinces/plane.h"
#include "world/provinces/provquery.h"
#include "world/provinces/terrain.h"

namespace {

// The block h is owned here; w and hh are the grid size it was taken at, which RestoreRMH compares
// with the present one.
struct rmhbackup {
    float *h;
    int w, hh;
};
rmhbackup backup;

void addbit(int l, int bit)
{
    landmap[l].terrain |= tmask(bit);
}

}  // namespace

void createterrains(int pnr)
{
    if (pnr < 0 || pnr > highestplane) return;
    dbg("createterrains pn%d, hl%d\n", pnr, highestland);
    const progsettings &s = settings;
    for (int l = plane[pnr].first; l <= plane[pnr].last && l < MAXLAND; l++) {
        if (l < 1) continue;
        // A snapshot from before any roll: bits added below do not change which branch a province
        // takes.
        const uint64_t t = landmap[l].terrain;
        if (t & tmask(tb_cavewall)) continue;
        if (t & tmask(tb_sea)) {
            const int r = rnd(100);
            if (t & tmask(tb_deepsea)) {
                if (r < s.gorgepart) addbit(l, tb_highlands);
            } else if (r < s.kelppart) {
                addbit(l, tb_forest);
            }
            dbg("land %d is sea (0x%x)\n", l, static_cast<unsigned>(landmap[l].terrain & 0xffffffffu));
        } else if (t & tmask(tb_cave)) {
            // Each roll is made only when the one before failed, so the real shares are 25%, then
            // 35% of the remaining 75% (about 26%), then half of the rest (about 24%).
            if (rndn(100) < 25) addbit(l, tb_forest);
            else if (rndn(100) < 35) addbit(l, tb_highlands);
            else if (rndn(100) < 50) addbit(l, tb_swamp);
        } else {
            if (iscoastal(l)) {
                // The first hit ends the chain. The range given to rnd weighs a setting: a
                // farmpart of 15 hits 15 in 75 (20%) on the coast but 15 in 125 (12%) inland, when
                // its turn comes.
                if (rnd(100) < s.forestpart) addbit(l, tb_forest);
                else if (rnd(75) < s.farmpart) addbit(l, tb_farm);
                else if (rnd(200) < s.wastepart) addbit(l, tb_waste);
                else if (rnd(50) < s.swamppart) addbit(l, tb_swamp);
                else if (rnd(200) < 10) addbit(l, tb_highlands);
            } else {
                if (rnd(100) < s.forestpart + 5) addbit(l, tb_forest);
                else if (rnd(125) < s.farmpart) addbit(l, tb_farm);
                else if (rnd(50) < s.wastepart) addbit(l, tb_waste);
                else if (rnd(200) < s.swamppart) addbit(l, tb_swamp);
                else if (rnd(50) < 10) addbit(l, tb_highlands);
            }
            // These two rolls stand outside the chain, so a land province can get both bits on top
            // of its terrain.
            if (rnd(100) < 25) addbit(l, 61);
            if (rnd(100) < 50) addbit(l, 62);
        }
        // One province in twenty, sea and cave included but not walls, gets one bit from 13 to 21.
        if (rnd(100) < 5) addbit(l, 13 + rnd(9));
    }
}

int PlainWorld(int pnr)
{
    if (pnr < 0 || pnr > highestplane) return 1;
    int n = 0, w = 0, sea = 0, f = 0;
    const uint64_t features = tmask(4) | tmask(5) | tmask(6) | tmask(7) | tmask(8);
    for (int l = plane[pnr].first; l <= plane[pnr].last && l < MAXLAND; l++) {
        if (l < 1) continue;
        const uint64_t t = landmap[l].terrain;
        n++;
        const bool wall = (t & tmask(tb_cavewall)) != 0;
        if (wall) w++;
        if (t & tmask(tb_sea) || wall) sea++;
        if (!wall && (t & features)) f++;
    }
    dbg("PlainWorld pn %d, %d/%d (seas %d, walls %d)\n", pnr, f, n - w, sea, w);
    // Plain means that at most a fifth of the provinces that are not walls have a feature, rounded
    // down. With 50 provinces and 5 walls the limit is 45 / 5 = 9: 9 featured ones give 1, 10 give
    // 0. An empty plane counts as plain.
    return (n - w) / 5 >= f ? 1 : 0;
}

void SaveRMH()
{
    // Dropped before the test of rmh, so a call without a height field leaves no old backup
    // behind.
    freermhbackup();
    dbg("SaveRMH %dx%d  rmh %p\n", rm.w, rm.h, static_cast<void *>(rmh));
    if (!rmh) return;
    const long long n = static_cast<long long>(rm.w) * rm.h;
    backup.h = static_cast<float *>(rmgridalloc(n * 4));
    rmgridcopy(backup.h, rmh, n * 4);
    backup.w = rm.w;
    backup.hh = rm.h;
}

void RestoreRMH()
{
    if (!backup.h) return;
    // The copy goes into the present grid, so a changed size or a freed field leaves everything as
    // it is.
    if (backup.w != rm.w || backup.hh != rm.h || !rmh) {
        dbg("RestoreRMH failed %dx%d vs %dx%d\n", rm.w, rm.h, backup.w, backup.hh);
        return;
    }
    dbg("RestoreRMH %dx%d\n", rm.w, rm.h);
    rmgridcopy(rmh, backup.h, static_cast<long long>(rm.w) * rm.h * 4);
}

void freermhbackup()
{
    freeif(backup.h);
    backup = {};
}

float nearestlanddist(int pnr, int x, int y, int *out)
{
    if (pnr < 0) {
        *out = -1;
        return -1;
    }
    // Also a limit: a marker whose squared distance is above this, about 10000 pixels away, is not
    // taken. If none is found, *out stays -1 and the result is about 10000.
    long long best = 99999999;
    *out = -1;
    if (pnr <= highestplane)
        for (int l = plane[pnr].first; l <= plane[pnr].last && l < MAXLAND; l++) {
            if (l < 1) continue;
            const long long dx = landmap[l].x - x, dy = landmap[l].y - y;
            if (dx * dx + dy * dy < best || *out < 0) {
                if (dx * dx + dy * dy <= best) {
                    best = dx * dx + dy * dy;
                    *out = l;
                }
            }
        }
    return static_cast<float>(std::sqrt(static_cast<double>(best)));
}
