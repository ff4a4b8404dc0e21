/*
 * Holds the map's view and updates what depends on it: the screen particles, the label shadow and
 * the effect clock. savemapview before a move and restoremapview after it form a pair, the second
 * working on the difference between the two views.
 */
#include "map/view/mapview.h"

#include <algorithm>

#include "map/reader/mapfile.h"
#include "scene3d/particles/particle.h"
#include "world/provinces/plane.h"

mapviewrec mapv = {{0, 0, 800, 600}, 1, 0, 0, 1, 0.5f, 800, 600, 800, 600, 0, 0, 1, 0, {0, 0, 0, 0.7f}, 0, 0};
effecttickrec effectclock = {0, 0};

void setmapview(float x, float y, float w, float h, int sw, int sh)
{
    mapv.view[0] = x, mapv.view[1] = y, mapv.view[2] = w, mapv.view[3] = h;
    mapv.sw = sw, mapv.sh = sh;
    mapv.viewfull = x == 0 && y == 0 && w == static_cast<float>(sw) && h == static_cast<float>(sh);
}

void savemapview()
{
    mapv.savedcx = mapv.cx, mapv.savedcy = mapv.cy;
    mapv.savedplane = activeplane;
    mapv.savedzoom = mapv.zoom;
}

void restoremapview()
{
    // Particles of another plane have nothing to stand on after a switch.
    if (activeplane != mapv.savedplane) {
        resetparticles2d();
        return;
    }
    // Moving the centre 10 pixels right at zoom 2 shifts the particles 20 units left.
    shiftparticles2d(-mapv.zoom * (mapv.cx - mapv.savedcx), -mapv.zoom * (mapv.cy - mapv.savedcy));
    zoomparticles2d((mapv.zoom - mapv.savedzoom) / std::max(mapv.savedzoom, 0.001f), mapv.draww / 2.0f,
                    mapv.drawh / 2.0f);
}

void setlabelshadow()
{
    const bool dark = maptextcol[0] >= 0 && maptextcol[0] < 0.1f && maptextcol[1] < 0.1f && maptextcol[2] < 0.1f;
    const float c = dark ? 1.0f : 0.0f;
    mapv.labelshadow[0] = mapv.labelshadow[1] = mapv.labelshadow[2] = c;
    mapv.labelshadow[3] = 0.7f;
}

void effecttick(int ms)
{
    effectclock.countdown -= ms;
    effectclock.fire = 0;
    // A late frame shortens the next wait; a wild value starts it afresh.
    if (effectclock.countdown < 1 || effectclock.countdown > 1000) {
        effectclock.fire = 1;
        // The overshoot carries over, so frames of 16 ms fire four times in five, every 20 ms on
        // average. A frame fires once at most, however long it was.
        effectclock.countdown = std::clamp(effectclock.countdown + 20, 0, 20);
    }
}
