/*
 * Changes the active plane, storing the zoom of the plane being left and restoring or computing
 * that of the one entered.
 */
#include "map/view/planeswitch.h"

#include "map/picture/bigmap.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "runtime/exit.h"
#include "runtime/log.h"
#include "scene3d/particles/particle.h"

std::array<float, MAXPLANES> planezoomkept{};

namespace {
int forced = 0;
}

float planeautozoom(int p)
{
    if (p < 0 || p >= MAXPLANES) return 1;
    if (bigmap[p].autozoom > 0) return bigmap[p].autozoom;
    const int h = bigmap[p].height > 0 ? bigmap[p].height : bigmap[p].borderh;
    if (h <= 0 || mapv.sh <= 0) return 1;
    return static_cast<float>(mapv.sh) / static_cast<float>(h);
}

void sap(int p)
{
    fatalif(p >= MAXPLANES, "sap: bad pn");
    if (p == -1) {
        forced = 1;
        return;
    }
    const int force = forced;
    // Cleared before the early return, so even a negative number other than -1 uses up the force.
    forced = 0;
    if (p < 0 || (p == activeplane && !force)) return;
    dbg("activeplane = %d\n", p);
    if (activeplane >= 0 && activeplane < MAXPLANES) planezoomkept[activeplane] = mapv.zoom;
    activeplane = p;
    mapv.planezoom = planeautozoom(p);
    mapv.zoom = planezoomkept[p] > 0 ? planezoomkept[p] : mapv.planezoom;
    // Works from the active plane's picture size, so it must follow the change of activeplane.
    clampmapzoom();
    resetparticles2d();
}
