#include "scene3d/scenestart.h"

#include "world/game/settings.h"

namespace {
int layers = 0;
}

// The atlas, the nebula textures and the flag sprites arrive with the 3D
// world; in text-only mode none of them is ever wanted.
void inittreesprites() {}

void initnebula(int n)
{
    if (n < 0) n = 0;
    if (n > 8) n = 8;
    layers = n;
}

void createflags(int)
{
    if (settings.textonly) return;
}

int nebulalayers() { return layers; }
