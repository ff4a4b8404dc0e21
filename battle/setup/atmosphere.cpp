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
int batfogon = 0;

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

void fog(batatmosrec &a, float start, float end, float r, float g, float b)
{
    a.fogon = 1;
    a.fogstart = start;
    a.fogend = end;
    a.fogcol[0] = r;
    a.fogcol[1] = g;
    a.fogcol[2] = b;
    a.fogcol[3] = 1;
}

void fogcolour(batatmosrec &a, float r, float g, float b)
{
    a.fogcol[0] = r;
    a.fogcol[1] = g;
    a.fogcol[2] = b;
    a.fogcol[3] = 1;
}

void logcolour(float *log, float v) { log[0] = log[1] = log[2] = v; }

// A province with a fog colour of its own.
bool ownfog(batatmosrec &a, int lnr)
{
    const int16_t *c = landmap[lnr].fogcol;
    if (c[0] == -1) return false;
    a.fogon = 1;
    fogcolour(a, c[0], c[1], c[2]);
    a.skykind = sky_ownfog;
    return true;
}

// The look of the battle in province lnr seen as far as view: fog and sky
// into a, the log's colour into log; hidden set when an encounter map's
// scene stands in for the ground. It reads the world and writes nothing
// else, so either thread may ask it.
void lookof(int lnr, float view, batatmosrec &a, float *log, int *hidden)
{
    a = batatmosrec{};
    *hidden = 0;
    a.fogdensity = 1;
    a.wobbleperiod = 1024;
    a.skyfog = 1;
    a.fogend = std::min(280.0f, view - 180);
    a.fogstart = std::max(10.0f, a.fogend / 4);
    for (float &t : a.skytint) t = 1;
    logcolour(log, 1);
    bool ordinary = false;
    if (batmapenc[0]) {
        a.skykind = sky_scene;
        a.skyfog = -1;
        *hidden = 1;
    } else if (lnr == 0 && named(0, "The Void")) {
        a.fogon = 1;
        fogcolour(a, 0, 0, 0);
        a.skykind = sky_void;
        a.skyfog = -1;
        return;
    } else if (named(lnr, "Nexus")) {
        a.fogon = 1;
        fogcolour(a, 0, 0, 0);
        a.skykind = sky_nexus;
        a.skyfog = -1;
        return;
    } else if (lnr == 0 && named(0, "The Arena")) {
        a.fogon = 1;
        fogcolour(a, 0.2f, 0, 0.2f);
        a.skykind = sky_arena;
        a.skyfog = -1;
        return;
    } else if (lnr == 0 && (named(0, "Inferno") || named(0, "Kokytos"))) {
        fog(a, 2, 25, 0.25f, 0, 0);
        a.skykind = named(0, "Inferno") ? sky_inferno : sky_kokytos;
    } else {
        ordinary = true;
        const bool cold = getscale(lnr, sc_cold) > 0;
        const bool waste = !cold && terrbit(lnr, 6);
        if (waste)
            fogcolour(a, 0.74f, 0.53f, 0.37f);
        else
            fogcolour(a, 0.55f, 0.64f, 0.69f);
        a.fogon = batviewrnd < ((cold || waste) ? 30 : 20) ? 1 : 0;
        if (cold)
            a.skykind = (batviewrnd & 1) ? sky_coldgrey : sky_cold;
        else
            a.skykind = (getscale(lnr, sc_cold) < 0 || batviewrnd % 8 != 0) ? sky_day : sky_daybright;
        if (!waste) logcolour(log, 0);
        ownfog(a, lnr);
    }
    const bool sea = terrbit(lnr, 2);
    const int dark = darknesslevel(lnr);
    const int e32 = worldench(32);
    if (local(58, lnr)) {
        fog(a, 10, 50, 0.5f, 0.9f, 0.9f);
        a.wobbleamp = 2;
        logcolour(log, 1);
    } else if (local(21, lnr)) {
        fog(a, 10, 50, 1, 1, 0.9f);
        a.wobbleamp = 3;
        logcolour(log, 0);
    } else if (sea && dark >= 2) {
        fog(a, 2, 40, 0, 0, 0);
        a.skyfog = -1;
    } else if (sea && dark == 1) {
        fog(a, 2, 60, 0.02f, 0.02f, 0.2f);
        a.wobbleamp = 2;
        a.wobbleperiod = 4096;
        a.skyfog = -1;
        ownfog(a, lnr);
    } else if (sea) {
        fog(a, 2, 130, 0.37f, 0.66f, 0.67f);
        a.wobbleamp = 8;
        a.wobbleperiod = 4096;
        a.skyfog = -1;
        ownfog(a, lnr);
    } else if (dark >= 2) {
        fog(a, 2, 40, 0, 0, 0);
    } else if (dark == 1) {
        fog(a, 2, 60, 0, 0, 0);
    } else if ((e32 >= 0 && land[lnr].domnation >= 0 && fd(::ench[e32].castnation, lnr) >= 1) ||
               battlefield.lightmode == 1) {
        fog(a, 2, 100, 0, 0, 0);
        a.skykind = sky_dark;
    } else if (worldench(42) >= 0 || battlefield.lightmode == 2 ||
               (gameinfo.cataclysm && turn >= gameinfo.cataclysm - 1)) {
        fogcolour(a, 0.05f, 0.01f, 0.02f);
        a.skykind = sky_doom;
        a.skyfog = 1;
    } else if (worldench(10) >= 0 || battlefield.lightmode == 3) {
        fog(a, 2, 50, 0.35f, 0.49f, 0.22f);
        a.wobbleamp = 0;
        a.skykind = sky_green;
    } else if (dark < 0) {
        fog(a, 5, 250, 1, 1, 0.9f);
        logcolour(log, 0);
    } else if (battlefield.cave) {
        fog(a, 5, 50, 0, 0, 0);
    } else if (ordinary && weatherfog(lnr)) {
        fog(a, 2, 50, 0.7f, 0.7f, 0.7f);
    } else if (local(112, lnr)) {
        fog(a, 25, 75, 0.6f, 0.2f, 0.2f);
    } else if (local(86, lnr)) {
        fog(a, 10, 50, 0.6f, 0.3f, 0.2f);
    } else if (istwilight(lnr)) {
        fog(a, 2, 500, 0, 0, 0);
    } else if (ordinary && weathersnow(lnr)) {
        fog(a, 0, 80, 0.8f, 0.8f, 0.8f);
        logcolour(log, 0);
    } else if (ordinary && weatherrain(lnr)) {
        a.fogon = 1;
        a.fogstart = 0;
        a.fogend = 100;
        logcolour(log, 0);
    }
    if (local(143, lnr)) {
        a.skytint[0] = 0.5f, a.skytint[1] = 0.1f, a.skytint[2] = 0.4f;
    } else if (istwilight(lnr)) {
        a.skytint[0] = 0.5f, a.skytint[1] = 0.4f, a.skytint[2] = 0.4f;
    }
}

// A look the battle's ticks left for the view, -1 when it has taken it.
int lookland = -1;

// The look of province lnr on the view, seen as far as the view reaches
// now; an editor at work keeps its own.
void showlook(int lnr)
{
    if (editmode) return;
    int hidden = 0;
    lookof(lnr, viewdist, batatmos, batlogcolor, &hidden);
    if (hidden) groundhidden = 1;
}

// Whether the battle in lnr is fought in fog, the province's look worked
// out for a view reaching dist without touching the shown one.
int fogof(int lnr, float dist)
{
    batatmosrec a;
    float log[3];
    int hidden = 0;
    lookof(lnr, dist, a, log, &hidden);
    return a.fogon;
}

}  // namespace

void udb(int lnr)
{
    fatalif(lnr < 0, "udb: bad lnr");
    fatalif(lnr >= MAXLAND, "udb: bad lnr");
    lookland = -1;
    // The shown look already answers the battle's fog; only an editor at
    // work, which keeps its own look, needs it worked out apart.
    if (editmode) {
        batfogon = fogof(lnr, viewdist);
        return;
    }
    showlook(lnr);
    batfogon = batatmos.fogon;
}

void udbtick(int lnr)
{
    fatalif(lnr < 0, "udb: bad lnr");
    fatalif(lnr >= MAXLAND, "udb: bad lnr");
    // How far the view reaches moves only the fog's depth, never whether
    // there is fog, so the battle needs no view to know it.
    batfogon = fogof(lnr, 0);
    lookland = lnr;
}

void takebatlook()
{
    if (lookland < 0) return;
    const int lnr = lookland;
    lookland = -1;
    showlook(lnr);
}
