/*
 * Prepares the ground a battle is fought on. initbg empties the field, settles its size from an
 * encounter map, a special place or the size sum of the province, derives the deployment columns
 * from the width and ends by rolling the weather in rndw. batland and the encounter map's name and
 * flags must be settled before it runs, and it may drop that map. placebattlefield reads the
 * finished width and height, so it comes after initbg.
 */
#include "battle/setup/bground.h"

#include <cstdio>
#include <cstring>

#include "world/battle/battlefield.h"
#include "battle/view/encmap.h"
#include "world/battle/sqflags.h"
#include "runtime/log.h"
#include "runtime/rng.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/weather.h"
#include "runtime/exit.h"
#include "runtime/folders.h"
#include "world/provinces/fortvals.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/provinces/terrain.h"
#include "world/units/unitcount.h"

namespace {

constexpr int BGMAX = 248;  // the last two rows and columns stay off the field

bool named(int lnr, const char *name) { return lnr >= 0 && lnr < MAXLAND && std::strcmp(land[lnr].name, name) == 0; }

bool terrbit(int lnr, int bit) { return lnr >= 0 && lnr < MAXLAND && (landmap[lnr].terrain & (uint64_t{1} << bit)); }

// A special place by its code or, for a province, by its name.
bool specplace(int spec, int code, const char *name) { return spec == code || (spec >= 0 && named(spec, name)); }

}  // namespace

void initbg(int castlemode, int spec)
{
    zerofield();
    fieldchanged();
    batcastle = 0;
    batfortbonus = 0;
    // Outside these two modes both values stay 0, and sqforbidden then lets ethereal units into
    // blocked squares.
    if ((castlemode == 1 || castlemode == 5) && batland >= 0 && batland < MAXLAND) {
        batcastle = land[batland].fortnr;
        batfortbonus = fortbonus(batland);
    }
    const int squaresize = provsizesum(batland, -1);
    // The flags go together with the map's name, as rndw and maybeasleep act on the flags alone.
    if (squaresize >= 200) {
        batmapenc[0] = 0;
        batmapencflags = 0;
    }
    dbg("initbg squaresize: %d, batcastle %d, speclnr %d\n", squaresize, batcastle, spec);
    int w = 100, h = 50, ew = 0, eh = 0;
    char path[2600];
    if (batmapenc[0]) std::snprintf(path, sizeof path, "%s/%s", datapath, batmapenc);
    if (batmapenc[0] && encmapinfo(path, &ew, &eh)) {
        w = ew;
        h = eh;
    } else if (batmapenc[0]) {
        // An encounter map that cannot be used is no encounter map.
        batmapenc[0] = 0;
        batmapencflags = 0;
    }
    if (batmapenc[0]) {
    } else if (specplace(spec, -11, "The Void") || specplace(spec, -12, "Inferno") ||
               specplace(spec, -13, "Kokytos") || specplace(spec, -14, "The Arena")) {
        w = 40;
        h = 20;
    } else if (terrbit(batland, 29) && squaresize < 200) {
        w = 22 + rndn(12);
        h = 16;
    } else if (squaresize > 9000) {
        // Whole steps of 400: a sum of 10000 gives 100 + 1000 / 400 = 102 by 50 + 2000 / 400 = 55.
        // The height counts from 8000, so it is already 52 at 9001.
        w = 100 + (squaresize - 9000) / 400;
        h = 50 + (squaresize - 8000) / 400;
        if (w >= BGMAX) w = BGMAX;
        if (h >= BGMAX) h = BGMAX;
        dbg("Battlefield enlarged to %d %d (%d sqs)\n", w, h, squaresize);
    }
    battlefield.width = static_cast<int16_t>(w);
    battlefield.height = static_cast<int16_t>(h);
    battlefield.lostitemhi = -1;
    leftdead = rightdead = 0;
    armyrouted = -1;
    // Width 100 gives columns 24 and 76.
    leftdepx = w / 4 - 1;
    rightdepx = w - (w / 4 - 1);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            for (int i = 0; i < BFSQUNITS; i++) battlefield.unit[x][y][i] = -1;
            for (int k = 0; k < BFOBJSLOTS; k++) {
                battlefield.light[0][x][y][k] = 1.0f;
                battlefield.light[1][x][y][k] = 1.0f;
            }
        }
    rndw();
}

void rndw()
{
    fatalif(batland < 0, "rndw: bad batland");
    clearweather();
    setweathertype(27, 73, 0.1f, -3.0f, 0.0f, 4.5f);
    battlefield.underwater = battlefield.snow = battlefield.rain = battlefield.lightmode = 0;
    if (terrbit(batland, tb_sea)) battlefield.underwater = 1;
    // This is written into the province's own terrain and not taken back here, so later terrain
    // reads see it too.
    if (batmapencflags & 2) landmap[batland].terrain |= uint64_t{1} << 24;
    // Leaves snow and rain at 0 and takes none of the draws below.
    if (batmapencflags & 1) return;
    const int cold = getscale(batland, sc_cold);
    const int growth = getscale(batland, sc_death);
    // Under isglobalcold the weather is certain; the rolls below are still drawn but can only
    // confirm it.
    if (isglobalcold()) {
        if (cold > 0)
            battlefield.snow = 1;
        else if (cold >= -2)
            battlefield.rain = 1;
    }
    if (cold > 0) {
        if (rndn(100) < cold * 15) battlefield.snow = 1;
    } else if (cold >= -2) {
        // A value of -3 gives 25 in 100, 0 gives 10, and 2 or more gives no rain.
        if (rndn(100) < (2 - growth) * 5) battlefield.rain = 1;
    }
    if (battlefield.underwater || terrbit(batland, tb_waste) || terrbit(batland, tb_cave) ||
        named(batland, "The Void") || named(batland, "Nexus"))
        battlefield.snow = battlefield.rain = 0;
}

void placebattlefield()
{
    const int wd = hfdata.w, dp = hfdata.h;
    bforiginx = static_cast<float>(wd / 2 - battlefield.width / 2 - 4);
    // The row is the smaller of three quarters of the depth and the depth less the field and 30:
    // depth 200 with height 50 gives min(150, 120) = 120.
    int oy = dp - dp / 4;
    if (dp - battlefield.height - 30 < oy) oy = dp - battlefield.height - 30;
    if (oy <= 0) oy = 0;
    bforiginy = static_cast<float>(oy);
    clearcellgrid(wd, dp);
}
