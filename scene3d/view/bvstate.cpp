/*
 * Holds the battle view's shared state and steps the light flash, which overwrites the scene's fog
 * while it runs, under flashlock.
 */
#include "scene3d/view/bvstate.h"

#include "scene3d/view/scene.h"

int battleshown = 0;
bfplacerec bfplace = {-1, -1};
flashrec flashstate = {0, 0, 0, 1, 1, 1};
int camshake = 0;
std::mutex flashlock;

bvswitchrec bvsw = {0, 0, 0, 0, 0, 0, 1, 1, 0};

void advanceflash(float t)
{
    std::lock_guard<std::mutex> hold(flashlock);
    if (!flashstate.active) return;
    flashstate.elapsed += t;
    if (flashstate.elapsed >= flashstate.duration) {
        flashstate.active = 0;
        return;
    }
    // The colour fades linearly to black: 0.5 s into a 2 s flash, left is 0.75.
    const float left = 1 - flashstate.elapsed / (flashstate.duration > 0 ? flashstate.duration : 1);
    batatmos.fogon = 1;
    batatmos.fogend = 100;
    batatmos.fogstart = 0;
    batatmos.fogcol[0] = flashstate.r * left;
    batatmos.fogcol[1] = flashstate.g * left;
    batatmos.fogcol[2] = flashstate.b * left;
}
