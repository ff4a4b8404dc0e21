/*
 * Calls the window's buffer swap through a pointer that may be null.
 */
#include "scene3d/view/swaphook.h"

void (*sceneswap)() = nullptr;

void swapscene()
{
    if (sceneswap) sceneswap();
}
