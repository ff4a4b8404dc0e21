#include "battle/setup/atmosphere.h"

#include <algorithm>
#include <cstring>

#include "world/battle/battlefield.h"
#include "battle/view/encmap.h"
#include "world/host/hostquery.h"
#include "world/magic/enchquery.h"
#include "scene3d/relief/chunks.h"
#include "runtime/exit.h"
#include "world/provinces/land.h"
#include "world/provinces/scales.h"
#include "world/tables/worldrecs.h"

float batlogcolor[3] = {1, 1, 1};
int editmode = 0;

namespace {

bool named(int lnr, const char *n) { return std::strcmp(land[lnr].name, n) == 0; }
bool terrbit(int lnr, int bit) { return (landmap[lnr].terrain >> bit) & 1; }
bool local(int ench, int lnr) { return findench(ench, lnr, -1) >= 0; }

// The world enchantment's slot, -1 when none is in force.
int worldench(int ench)
{
    for (int i = 0; i <= highestench && i < MAXENCH; i++)
        if (::ench[i].enchnr == ench && ::ench[i].target == -1) return i;
    return -1;
}

void fog(float start, float end, float r, float g, float b)
{
    batatmos.fogon = 1;
    batatmos.fogstart = start;
    batatmos.fogend = end;
    batatmos.fogcol[0] = r;
    batatmos.fogcol[1] = g;
    batatmos.fogcol[2] = b;
    batatmos.fogcol[3] = 1;
}

void fogcolour(float r, float g, float b)
{
    batatmos.fogcol[0] = r;
    batatmos.fogcol[1] = g;
    batatmos.fogcol[2] = b;
    batatmos.fogcol[3] = 1;
}

void logcolour(float v) { batlogcolor[0] = batlogcolor[1] = batlogcolor[2] = v; }

// A province with a fog colour of its own.
bool ownfog(int lnr)
{
    const int16_t *c = landmap[lnr].fogcol;
    if (c[0] == -1) return false;
    batatmos.fogon = 1;
    fogcolour(c[0], c[1], c[2]);
    batatmos.skykind = sky_ownfog;
    return true;
}

}  // namespace

void udb(int lnr)
{
    fatalif(lnr < 0, "udb: bad lnr");
    fatalif(lnr >= MAXLAND, "udb: bad lnr");
    if (editmode) return;
    batatmos = batatmosrec{};
    batatmos.fogdensity = 1;
    batatmos.wobbleperiod = 1024;
    batatmos.skyfog = 1;
    batatmos.fogend = std::min(280.0f, viewdist - 180);
    batatmos.fogstart = std::max(10.0f, batatmos.fogend / 4);
    for (float &t : batatmos.skytint) t = 1;
    logcolour(1);
    bool ordinary = false;
    if (batmapenc[0]) {
        batatmos.skykind = sky_scene;
        batatmos.skyfog = -1;
        groundhidden = 1;
    } else if (lnr == 0 && named(0, "The Void")) {
        batatmos.fogon = 1;
        fogcolour(0, 0, 0);
        batatmos.skykind = sky_void;
        batatmos.skyfog = -1;
        return;
    } else if (named(lnr, "Nexus")) {
        batatmos.fogon = 1;
        fogcolour(0, 0, 0);
        batatmos.skykind = sky_nexus;
        batatmos.skyfog = -1;
        return;
    } else if (lnr == 0 && named(0, "The Arena")) {
        batatmos.fogon = 1;
        fogcolour(0.2f, 0, 0.2f);
        batatmos.skykind = sky_arena;
        batatmos.skyfog = -1;
        return;
    } else if (lnr == 0 && (named(0, "Inferno") || named(0, "Kokytos"))) {
        fog(2, 25, 0.25f, 0, 0);
        batatmos.skykind = named(0, "Inferno") ? sky_inferno : sky_kokytos;
    } else {
        ordinary = true;
        const bool cold = getscale(lnr, sc_cold) > 0;
        const bool waste = !cold && terrbit(lnr, 6);
        if (waste)
            fogcolour(0.74f, 0.53f, 0.37f);
        else
            fogcolour(0.55f, 0.64f, 0.69f);
        batatmos.fogon = batviewrnd < ((cold || waste) ? 30 : 20) ? 1 : 0;
        if (cold)
            batatmos.skykind = (batviewrnd & 1) ? sky_coldgrey : sky_cold;
        else
            batatmos.skykind = (getscale(lnr, sc_cold) < 0 || batviewrnd % 8 != 0) ? sky_day : sky_daybright;
        if (!waste) logcolour(0);
        ownfog(lnr);
    }
    const bool sea = terrbit(lnr, 2);
    const int dark = darknesslevel(lnr);
    const int e32 = worldench(32);
    if (local(58, lnr)) {
        fog(10, 50, 0.5f, 0.9f, 0.9f);
        batatmos.wobbleamp = 2;
        logcolour(1);
    } else if (local(21, lnr)) {
        fog(10, 50, 1, 1, 0.9f);
        batatmos.wobbleamp = 3;
        logcolour(0);
    } else if (sea && dark >= 2) {
        fog(2, 40, 0, 0, 0);
        batatmos.skyfog = -1;
    } else if (sea && dark == 1) {
        fog(2, 60, 0.02f, 0.02f, 0.2f);
        batatmos.wobbleamp = 2;
        batatmos.wobbleperiod = 4096;
        batatmos.skyfog = -1;
        ownfog(lnr);
    } else if (sea) {
        fog(2, 130, 0.37f, 0.66f, 0.67f);
        batatmos.wobbleamp = 8;
        batatmos.wobbleperiod = 4096;
        batatmos.skyfog = -1;
        ownfog(lnr);
    } else if (dark >= 2) {
        fog(2, 40, 0, 0, 0);
    } else if (dark == 1) {
        fog(2, 60, 0, 0, 0);
    } else if ((e32 >= 0 && land[lnr].domnation >= 0 && fd(::ench[e32].castnation, lnr) >= 1) ||
               battlefield.lightmode == 1) {
        fog(2, 100, 0, 0, 0);
        batatmos.skykind = sky_dark;
    } else if (worldench(42) >= 0 || battlefield.lightmode == 2 ||
               (gameinfo.cataclysm && turn >= gameinfo.cataclysm - 1)) {
        fogcolour(0.05f, 0.01f, 0.02f);
        batatmos.skykind = sky_doom;
        batatmos.skyfog = 1;
    } else if (worldench(10) >= 0 || battlefield.lightmode == 3) {
        fog(2, 50, 0.35f, 0.49f, 0.22f);
        batatmos.wobbleamp = 0;
        batatmos.skykind = sky_green;
    } else if (dark < 0) {
        fog(5, 250, 1, 1, 0.9f);
        logcolour(0);
    } else if (battlefield.cave) {
        fog(5, 50, 0, 0, 0);
    } else if (ordinary && weatherfog(lnr)) {
        fog(2, 50, 0.7f, 0.7f, 0.7f);
    } else if (local(112, lnr)) {
        fog(25, 75, 0.6f, 0.2f, 0.2f);
    } else if (local(86, lnr)) {
        fog(10, 50, 0.6f, 0.3f, 0.2f);
    } else if (istwilight(lnr)) {
        fog(2, 500, 0, 0, 0);
    } else if (ordinary && weathersnow(lnr)) {
        fog(0, 80, 0.8f, 0.8f, 0.8f);
        logcolour(0);
    } else if (ordinary && weatherrain(lnr)) {
        batatmos.fogon = 1;
        batatmos.fogstart = 0;
        batatmos.fogend = 100;
        logcolour(0);
    }
    if (local(143, lnr)) {
        batatmos.skytint[0] = 0.5f, batatmos.skytint[1] = 0.1f, batatmos.skytint[2] = 0.4f;
    } else if (istwilight(lnr)) {
        batatmos.skytint[0] = 0.5f, batatmos.skytint[1] = 0.4f, batatmos.skytint[2] = 0.4f;
    }
}
