/*
 * Moves the centre and zoom of the shared map view, in one routine for keys and game pad and one
 * for the mouse. Both note the view as it was, change it by amounts scaled to the frame time and
 * report whether it changed. They compare before the limits are applied, so a push against the
 * border still counts as a move. The mouse routine works from differences between frames, so its
 * static record of wheel, leftover zoom, buttons and position has to be brought up to date on each
 * call.
 */
#include "screens/worldmap/mapscroll.h"

#include <algorithm>
#include <cmath>

#include "gui/input/events.h"
#include "gui/window/glwindow.h"
#include "gui/window/pads.h"
#include "map/view/mapcoords.h"
#include "map/view/mapview.h"
#include "world/game/settings.h"

mapmouseprefs mapprefs;

namespace {

struct motionrec {
    int wheel = 0;        // the wheel counter last read
    float impulse = 0;    // wheel notches not yet turned into zoom
    int buttons = 0;      // buttons held in the previous frame
    int mx = 0, my = 0;   // mouse in the previous frame
} motion;

bool held(int code) { return input.keystate[code] != 0; }

// The second binding of a direction is the number pad's, which steers only
// while Num Lock is off.
bool bound(int first, int pad) { return held(first) || (!numlock() && held(pad)); }

void limits()
{
    clampmapzoom();
    clampmapcentre();
}

}  // namespace

int scrollmapkeys(float t)
{
    savemapview();
    const float x0 = mapv.cx, y0 = mapv.cy, z0 = mapv.zoom;
    const int fast = held(key_lshift) || held(key_rshift) ? 2 : 1;
    // A frame longer than half a second counts as half a second, so a stall does not throw the
    // view far away.
    const float tt = std::min(t, 0.5f);
    const float e = tt * 750 * fast;
    // Zoomed out, a step covers more of the picture: at zoom 1 a frame of 0.02 s gives 15 / 1.25 =
    // 12 points, at zoom 0.25 it gives 30.
    const float step = e / (mapv.zoom + 0.25f);
    const bool modifier = held(key_lctrl) || held(key_rctrl);
    if (bound(key_left, key_kp4)) mapv.cx -= step;
    if (bound(key_right, key_kp6)) mapv.cx += step;
    if (!modifier) {
        if (bound(key_down, key_kp2)) mapv.cy += step;
        if (bound(key_up, key_kp8)) mapv.cy -= step;
    }
    // The zoom factor is applied once for each unit of e, so its strength follows the frame time:
    // e = 15 gives 0.999 to the 15th power, about 0.985.
    const int times = std::max(1, static_cast<int>(std::ceil(e)));
    if (held(key_pageup) || (modifier && bound(key_up, key_kp8)))
        for (int i = 0; i < times; i++) mapv.zoom *= 0.999f;
    if (held(key_pagedown) || (modifier && bound(key_down, key_kp2)))
        for (int i = 0; i < times; i++) mapv.zoom *= 1.001f;
    if (settings.gamepad && pads.count >= 1) {
        const int a0 = gamepadaxis(0, 0), a1 = gamepadaxis(0, 1), a3 = gamepadaxis(0, 3);
        if (std::abs(a0) > 600) mapv.cx += 0.033333335f / (mapv.zoom + 0.25f) * a0 * tt;
        if (std::abs(a1) > 600) mapv.cy -= 0.033333335f / (mapv.zoom + 0.25f) * a1 * tt;
        if (std::abs(a3) > 600) {
            const int n = static_cast<int>(a3 * tt * 0.033333335f);
            // n carries the sign of the stick and 0 makes no step at all, so n < 1 here means a
            // negative n.
            for (int i = 0; i < std::abs(n); i++) mapv.zoom *= n < 1 ? 1.001f : 0.999f;
        }
    }
    const int moved = mapv.cx != x0 || mapv.cy != y0 || mapv.zoom != z0;
    limits();
    restoremapview();
    return moved;
}

int scrollmapmouse(float t, int mode)
{
    if (mode == -1) {
        motion.wheel = getwheel();
        motion.impulse = 0;
        motion.buttons = 0;
        return 0;
    }
    savemapview();
    const float x0 = mapv.cx, y0 = mapv.cy, z0 = mapv.zoom;
    const int w = getwheel();
    if (mapprefs.wheelzoom) motion.impulse += static_cast<float>(w - motion.wheel);
    // Taken over even when wheel zoom is off; otherwise switching it on would release the notches
    // turned meanwhile in one jump.
    motion.wheel = w;
    if (motion.impulse != 0) {
        // Steps of 5 ms, 4 of them in 0.02 s; the small addend keeps a quotient like 3.9999 from
        // being cut to 3. As the impulse fades by 7 percent a step, one notch enlarges the map by
        // about 24 percent in the end.
        const int steps = static_cast<int>(std::min(t, 0.5f) / 0.005f + 1e-4f);
        for (int i = 0; i < steps; i++) {
            mapv.zoom *= 1 + 0.015f * motion.impulse;
            motion.impulse *= 0.93f;
        }
        clampmapzoom();
    }
    // The mouse in virtual units, y from the top like the map's own screen.
    const float sx = mapv.draww > 0 ? static_cast<float>(mapv.sw) / mapv.draww : 1;
    const float sy = mapv.drawh > 0 ? static_cast<float>(mapv.sh) / mapv.drawh : 1;
    const int mx = static_cast<int>(getmousex() * sx), my = mapv.sh - static_cast<int>(getmousey() * sy);
    const int b = getmousebuttons();
    // The button must be down in this frame and the one before, so the frame of the press just
    // records where the drag starts.
    const bool leftdrag = (b & 1) && (motion.buttons & 1) && mapprefs.leftdrag;
    const bool middledrag = (b & 4) && (motion.buttons & 4);
    if (leftdrag || middledrag) {
        if (mx != motion.mx || my != motion.my) {
            mapv.cx -= (mx - motion.mx) / std::max(mapv.zoom, 0.01f);
            mapv.cy -= (my - motion.my) / std::max(mapv.zoom, 0.01f);
        }
    } else if (settings.edgescroll > 0) {
        const bool exclusive = winstate.fullscreen == 1;
        if (exclusive || settings.edgescroll == 2) {
            const int m = exclusive ? 1 : 15;
            const float v = t * 750 / (mapv.zoom + 0.5f);
            if (mx >= -m && mx < m) mapv.cx -= v;
            if (mx >= mapv.sw - m && mx < mapv.sw + m) mapv.cx += v;
            if (my >= -m && my < m) mapv.cy -= v;
            if (my >= mapv.sh - 1 && my < mapv.sh + m) mapv.cy += v;
        }
    }
    const int moved = mapv.cx != x0 || mapv.cy != y0 || mapv.zoom != z0;
    limits();
    motion.buttons = b, motion.mx = mx, motion.my = my;
    restoremapview();
    return moved;
}
