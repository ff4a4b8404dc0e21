/*
 * Moves the camera record by held keys and by the mouse. Keys shift the camera at once, while the
 * mouse sets look and drift speeds kept in freecam, which later mouse calls go on applying as they
 * die away. placefreecam puts fixed values in the eye offsets, so setfreecam has to come after it
 * for its own offsets to hold. Yaw 0 looks along -z and yaw 90 along +x.
 */
#include "scene3d/camera/freecam.h"

#include <cmath>

#include "media/gl/glcaps.h"
#include "scene3d/view/camera.h"

int (*freecamkeyheld)(camkey k, int fixedkeys) = nullptr;
freecamrec freecam;

namespace {

constexpr float DEG = 3.14159265358979f / 180;

bool held(camkey k, int fixedkeys) { return freecamkeyheld && freecamkeyheld(k, fixedkeys); }

}  // namespace

void setfreecam(float yofs, float zofs, float speed, float bob)
{
    freecam.yofs = yofs;
    freecam.zofs = zofs;
    camera.oy = yofs;
    camera.oz = zofs;
    freecam.speed = speed;
    freecam.bob = bob;
}

void placefreecam(float x, float y, float z, float yaw)
{
    camera.x = x;
    camera.y = y;
    camera.z = z;
    if (yaw != -9999) {
        camera.yaw = yaw;
        camera.pitch = 0;
        camera.roll = 0;
    }
    camera.ox = 0;
    camera.oy = 10;
    camera.oz = 20;
}

// fmod keeps the sign and leaves less than one turn, so one correction is enough: 190 gives -170
// and -725 gives -5. Both 180 and -180 stay as they are, and a yaw that is not finite becomes 0.
float wrapyaw()
{
    // By the remainder, not by a loop: a yaw grown huge would never come
    // back by steps of 360 in single precision.
    float y = std::isfinite(camera.yaw) ? std::fmod(camera.yaw, 360.0f) : 0;
    if (y > 180) y -= 360;
    if (y < -180) y += 360;
    camera.yaw = y;
    return y;
}

void steerfreecam(int fixedkeys, float dt)
{
    const float s = freecam.speed * dt;
    // Taken before the turn keys act, so a turn changes the direction of travel from the next call
    // on.
    const float c = std::cos(camera.yaw * DEG), n = std::sin(camera.yaw * DEG);
    if (held(camkey::forward, fixedkeys)) camera.x += n * s, camera.z -= c * s;
    if (held(camkey::back, fixedkeys)) camera.x -= n * s, camera.z += c * s;
    // The edge of the world is a little before cell 0; the camera stops there.
    if (camera.x < -2) camera.x = -2;
    if (held(camkey::left, fixedkeys)) camera.x -= c * s, camera.z -= n * s;
    if (held(camkey::right, fixedkeys)) camera.x += c * s, camera.z += n * s;
    if (!fixedkeys) {
        if (held(camkey::turnleft, 0)) camera.yaw -= 50 * dt;
        if (held(camkey::turnright, 0)) camera.yaw += 50 * dt;
    }
    if (held(camkey::up, fixedkeys)) camera.oy += s / 2;
    if (held(camkey::down, fixedkeys)) camera.oy -= s / 2;
    // Checked again because the sideways step may have crossed the edge after the first check.
    if (camera.x < -2) camera.x = -2;
    if (camera.z < -2) camera.z = -2;
    wrapyaw();
}

void mousefreecam(int kind, int mx, int my, int buttons, float dt)
{
    // Stays within 0..1 for any dt from 0 up; at dt 0.1 it halves a speed.
    const float d = 1 / (10 * dt + 1);
    freecamrec &f = freecam;
    if (kind == 0) {
        if (buttons == 0) f.lastx = f.lasty = -1;
        else if (f.lastx < 0) f.lastx = mx, f.lasty = my;
        // The anchor stays where the drag began, so the speed follows the distance from it: held
        // 60 pixels to the right, the view turns 60 degrees a second.
        const float gx = buttons ? static_cast<float>(mx - f.lastx) : 0;
        const float gy = buttons ? static_cast<float>(my - f.lasty) : 0;
        if (buttons & 2) f.lookx = gx, f.looky = gy;
        else {
            const float k = 1 / (5 * dt + 1);
            f.lookx *= k, f.looky *= k;
        }
        if (buttons & 4) f.driftx = gx, f.drifty = gy;
        else f.driftx *= d, f.drifty *= d;
        camera.oy -= f.drifty * f.speed * 0.04f * dt;
        camera.pitch -= f.drifty * 0.05f * dt;
    } else if (kind == 1) {
        f.lookx *= d, f.looky *= d;
        if ((buttons & 2) && f.lastx >= 0) {
            f.lookx += 2.0f * (mx - f.lastx);
            f.looky += 2.0f * (my - f.lasty);
        }
        // Noted with or without the button, so pressing it later causes no jump.
        f.lastx = mx, f.lasty = my;
    } else if (kind == 2) {
        f.lookx *= d, f.looky *= d;
        if (f.lastx >= 0) {
            f.lookx += 2.0f * (mx - f.lastx);
            f.looky += 2.0f * (my - f.lasty);
        }
        // The next movement is measured from the centre, where the mouse is put back.
        f.lastx = scrw / 2, f.lasty = scrh / 2;
    }
    camera.yaw += f.lookx * dt;
    camera.pitch -= f.looky * dt;
    camera.oy += std::sin(f.phase) * f.speed * f.bob * 0.0004f;
    f.phase += dt;
}

// A positive pitch looks down, hence the minus; x and z depend on yaw alone and match the forward
// step of steerfreecam.
float freecamdir(int axis)
{
    switch (axis) {
    case 0: return std::sin(camera.yaw * DEG);
    case 1: return -std::sin(camera.pitch * DEG);
    case 2: return -std::cos(camera.yaw * DEG);
    default: return 0;
    }
}
