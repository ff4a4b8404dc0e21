#include "scene3d/scenestart.h"

#include "world/game/settings.h"

// The atlas and the flag sprites arrive with the 3D
// world; in text-only mode none of them is ever wanted.
void inittreesprites() {}

void createflags(int)
{
    if (settings.textonly) return;
}

