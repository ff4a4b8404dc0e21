/*
 * Steers the battle camera and works out which part of the ground it sees. keycamera turns held
 * keys, the gamepad and shaking into one displacement for the frame, smooths it with glide and
 * hands it to movecamera, which adds it to camera and applies the limits that bvsw.freemove calls
 * for. The other half goes from screen to ground: pixels are unprojected onto a plane of a given
 * height, and the reach of the screen's corners becomes viewrect, cut to the height field.
 */
#include "gui/scene/steer.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "world/battle/battlefield.h"
#include "scene3d/view/bvstate.h"
#include "gui/input/events.h"
#include "gui/window/pads.h"
#include "media/gl/glcaps.h"
#include "runtime/rng.h"
#include "scene3d/camera/freecam.h"
#include "scene3d/relief/heightfield.h"
#include "scene3d/view/camera.h"
#include "world/game/settings.h"

cammotionrec cammotion = {0, 0, 0, 0};

namespace {

bool held(int code) { return input.keystate[code] != 0; }

// A motion of 0 on an axis takes the remembered one, decayed by 0.93 for
// every started 5 ms, so the camera glides to a halt after the keys.
float glide(float d, float &remembered, float t)
{
    if (d != 0) {
        remembered = d;
        return d;
    }
    // A 16 ms frame gives 3.2, so 4 steps and a factor of about 0.75. The small subtraction keeps
    // an exact multiple of 5 ms from rounding up to one step more.
    const int steps = static_cast<int>(std::ceil(t * 1000 / 5 - 1e-4f));
    for (int i = 0; i < steps; i++) remembered *= 0.93f;
    return remembered;
}

}  // namespace

int freecamkeys(camkey k, int fixedkeys)
{
    // Fixed keys are the letters and signs; otherwise the battle camera's own.
    static constexpr int fixed[] = {'w', 's', 'a', 'd', 0, 0, '+', '-'};
    static constexpr int bound[] = {key_up, key_down, key_left, key_right, key_insert, key_delete, key_pageup,
                                    key_pagedown};
    const int i = static_cast<int>(k);
    const int code = fixedkeys ? fixed[i] : bound[i];
    // A 0 in the table means no key for that action and answers 0.
    return code > 0 && held(code);
}

void keycamera(float t)
{
    // After a long stall the camera moves as if half a second had passed, at most 10 units for one
    // direction key.
    t = std::min(t, 0.5f);
    float dx = 0, dy = 0, dz = 0;
    if (bvsw.camkeys) {
        const float k = held(key_lshift) || held(key_rshift) ? 0.25f : 1;
        const float m = 20 * k * t;
        // Yaw is in degrees. At yaw 0 forward is -z and right is +x; at yaw 90 forward is +x.
        const float s = std::sin(camera.yaw * 0.017453292f), c = std::cos(camera.yaw * 0.017453292f);
        if (held(key_left) || held(key_kp4)) dx = -c * m, dz = -s * m;
        if (held(key_right) || held(key_kp6)) dx += c * m, dz += s * m;
        if (held(key_up) || held(key_kp8)) dx += s * m, dz -= c * m;
        if (held(key_down) || held(key_kp2)) dx -= s * m, dz += c * m;
        if (held(key_pageup)) dy = 5 * k * t;
        if (held(key_pagedown)) dy -= 5 * k * t;
        if (settings.gamepad && pads.count >= 1) {
            const float a0 = gamepadaxis(0, 0) * t * 0.0008f, a1 = gamepadaxis(0, 1) * t * 0.0008f;
            dx += a0 * c - a1 * s;
            dz += a0 * s + a1 * c;
            dy += gamepadaxis(0, 3) * t * -0.0002f;
        }
        // With freemove at 0 movecamera sets the pitch itself and would overwrite these keys.
        if (bvsw.freemove > 0) {
            if (held(key_home)) camera.pitch += 10 * k * t;
            if (held(key_end)) camera.pitch -= 10 * k * t;
            if (held(key_insert)) camera.yaw -= 40 * k * t;
            if (held(key_delete)) camera.yaw += 40 * k * t;
        }
    }
    if (camshake > 0) {
        // The timer spaces the jolts: with 16 ms frames it runs 25, 9, -7, so every second frame
        // jolts. camshake is reduced in the jolting frames.
        cammotion.shaketimer -= static_cast<int>(t * 1000);
        if (cammotion.shaketimer <= 0) {
            dx += (frand() - 0.5f) * t * 8;
            dy += (frand() - 0.5f) * t * 4;
            dz += (frand() - 0.5f) * t * 8;
            cammotion.shaketimer = 25;
            camshake -= static_cast<int>(t * 1000);
        }
    }
    // Jolts pass through here too, so each one fades out over the following frames instead of
    // stopping dead.
    dx = glide(dx, cammotion.dx, t);
    dy = glide(dy, cammotion.dy, t);
    dz = glide(dz, cammotion.dz, t);
    movecamera(dx, dy, dz);
}

float movecamera(float dx, float dy, float dz)
{
    // 0 keeps the camera about the battlefield and derives its pitch, 1 keeps it within the map's
    // far edge and above the ground, 2 and more lift every limit.
    const int f = bvsw.freemove;
    camera.x += dx;
    camera.y += dy;
    camera.z += dz;
    const float bx = bforiginx, by = bforiginy;
    const float bw = battlefield.width, bh = battlefield.height;
    if (f == 0 && (dx != 0 || dz != 0)) {
        // The sideways room widens behind the field: 80 units past its edge allow 10 more on
        // either side.
        const float m = std::max(camera.z - (by + bh), 0.0f);
        camera.x = std::clamp(camera.x, bx - m / 8, bx + bw + m / 8);
    }
    if (f <= 1) {
        camera.oy = std::max(camera.oy, 2.0f);
        if (f == 0) camera.z = std::max(camera.z, by + 5);
        camera.z = std::min(camera.z, static_cast<float>(hfdata.h) - 5);
    }
    if (f >= 2) return camera.oy;
    if (f == 0) {
        const float e = by + bh + 10;
        // 40 units past e give EYEHEIGHT + 10 and a pitch of 25. Without motion in z the height
        // stays as it was.
        if (dz != 0 && camera.z > e) camera.oy = (camera.z - e) / 4 + EYEHEIGHT;
        if (camera.z > e)
            camera.pitch = 21 + (camera.z - e) / 10;
        else
            camera.pitch = 21 - std::min(std::max((EYEHEIGHT - camera.oy) * 2.5f, 0.0f), 21.0f);
    }
    const float x = camera.x, z = camera.z;
    // Ground is sampled around the camera, not just under it, so a slope beside it also lifts it;
    // the highest sample decides.
    const float pts[5][2] = {{x - 1.5f, z - 0.25f}, {x + 1.5f, z - 0.25f}, {x - 1.5f, z + 0.75f}, {x, z + 0.5f},
                             {x + 1.5f, z + 0.75f}};
    for (const auto &p : pts) {
        const float need = getheight(p[0], p[1]) + 2 - camera.y;
        // The negated test also replaces an oy that is not a number.
        if (!(camera.oy > need)) camera.oy = need;
    }
    return camera.oy;
}

int screen2worldwith(const double model[16], const double proj[16], const int view[4], float sx, float sy,
                     float h, float *outx, float *outz)
{
    double n[3], fp[3];
    const int a = gluUnProject(sx, sy, 0, model, proj, view, &n[0], &n[1], &n[2]);
    const int b = gluUnProject(sx, sy, 1, model, proj, view, &fp[0], &fp[1], &fp[2]);
    // Share of the way from the far point back to the near one. With near at height 10, far at -30
    // and h 0 it is 30 / 40 = 0.75. A ray that ends above h yields its far point, one that starts
    // below h its near point.
    double g;
    if (fp[1] > h)
        g = 0;
    else if (h > n[1])
        g = 1;
    else
        g = (h - fp[1]) / (n[1] - fp[1]);
    *outx = static_cast<float>(fp[0] + (n[0] - fp[0]) * g);
    *outz = static_cast<float>(fp[2] + (n[2] - fp[2]) * g);
    return a && b;
}

// sy counts from the bottom of the window, as GL does.
int screen2world(float sx, float sy, float h, float *outx, float *outz)
{
    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, proj[16];
    int view[4] = {0, 0, 1, 1};
    std::copy(model, model + 16, proj);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    return screen2worldwith(model, proj, view, sx, sy, h, outx, outz);
}

void viewboundswith(const double model[16], const double proj[16], const int view[4], float hlow, float hhigh)
{
    const float w = static_cast<float>(scrw), hh = static_cast<float>(scrh);
    float x, z;
    screen2worldwith(model, proj, view, w / 2, hh / 2, (hlow + hhigh) / 2, &x, &z);
    float minx = x, maxx = x, minz = z, maxz = z;
    // The bottom corners are taken at both heights, since the higher plane is met nearer the
    // camera; for the top corners the lower plane reaches farthest.
    const float corners[6][3] = {{0, 0, hhigh}, {0, 0, hlow}, {w, 0, hhigh}, {w, 0, hlow}, {0, hh, hlow}, {w, hh, hlow}};
    for (const auto &c : corners) {
        screen2worldwith(model, proj, view, c[0], c[1], c[2], &x, &z);
        // A corner that is not a number fails these comparisons and leaves the bounds alone.
        minx = std::min(minx, x), maxx = std::max(maxx, x);
        minz = std::min(minz, z), maxz = std::max(maxz, z);
    }
    // A view that meets no ground (or no matrices at all) sees the whole field.
    auto cell = [](float v, int none) {
        if (!std::isfinite(v)) return none;
        // Clamped before the cast, because converting a float beyond int's range is undefined.
        return static_cast<int>(std::clamp(v, -1e6f, 1e6f));
    };
    viewrect.x0 = cell(minx - 1, 0);
    viewrect.z0 = cell(minz - 1, 0);
    viewrect.x1 = cell(maxx + 1, 99999);
    viewrect.z1 = cell(maxz + 1, 99999);
    clampviewbounds();
}

// Uses the matrices loaded at the time of the call, so the camera's view must be set up first.
void viewbounds(float hlow, float hhigh)
{
    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, proj[16];
    int view[4] = {0, 0, 1, 1};
    std::copy(model, model + 16, proj);
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    viewboundswith(model, proj, view, hlow, hhigh);
}

void clampviewbounds()
{
    // An empty map gives 0 here, which keeps the clamps' upper limit from falling below the lower.
    const int wx = std::max(hfdata.w - 1, 0), wz = std::max(hfdata.h - 1, 0);
    // x0 is settled before x1 is clamped; a reversed pair such as 30 and 10 shrinks to the single
    // column 10.
    viewrect.x0 = std::clamp(std::min(viewrect.x0, viewrect.x1), 0, wx);
    viewrect.x1 = std::clamp(viewrect.x1, 0, wx);
    viewrect.z0 = std::clamp(std::min(viewrect.z0, viewrect.z1), 0, wz);
    viewrect.z1 = std::clamp(viewrect.z1, 0, wz);
}

// The same widening limit as in movecamera, for a given point and without touching the camera.
float clampbattlex(float x, float z)
{
    const float m = std::max(z - (bforiginy + battlefield.height), 0.0f);
    return std::clamp(x, bforiginx - m / 8, bforiginx + battlefield.width + m / 8);
}
