#include "screens/gfxquality.h"

#include "runtime/log.h"
#include "scene3d/relief/chunks.h"
#include "world/game/settings.h"

gfxquality gfxq = {0, 0, 0};

void SetGraphicsQuality(int level)
{
    gfxq.level = level;
    gfxq.viewdist = 10 + 2 * level;
    // The particle amount follows the level unless the command line chose it.
    int p = level / 2;
    if (p > 9) p = 9;
    if (p < 0) p = 0;
    gfxq.particles = settings.partamount >= 0 ? settings.partamount : p;
    dbg("SetGraphicsQuality level %d, particles %d (%d)\n", level, gfxq.particles, settings.partamount);
}

void gfxdistances(int level)
{
    const terraindists d = terraindistsof(level);
    setterraindist(d.d3, d.d2, d.d1, d.d0, d.view);
}
