#include "scene3d/scenestart.h"

#include "scene3d/terrain/terrgrid.h"
#include "world/game/settings.h"

// The flag sprites arrive with the nations' flags; in text-only mode
// neither they nor the atlas are ever wanted.
void inittreesprites() { treeatlas(); }

void createflags(int)
{
    if (settings.textonly) return;
}

