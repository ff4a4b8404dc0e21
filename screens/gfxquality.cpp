/*
 * Passes a detail level on to the terrain distances and the particle limit, and keeps what was
 * applied in gfxq.
 */
#include "screens/gfxquality.h"

#include "runtime/log.h"
#include "scene3d/particles/particle.h"
#include "scene3d/relief/chunks.h"
#include "world/game/settings.h"

gfxquality gfxq = {0, 0, 0};

namespace {
// Starts far from ordinary levels, so the first call is logged even for level 0 or -1.
int loggedlevel = -12345;
}

int particlebudget(int level, int amount)
{
    if (amount >= 9) return 250000;
    // Multiplied before dividing to keep the precision: amount 4 gives 1000000 / 9 = 111111.
    if (amount >= 0) return amount * 250000 / 9;
    if (level >= 14) return 250000;
    if (level >= 12) return 166666;
    if (level >= 10) return 125000;
    if (level >= 8) return 83333;
    return 62500;
}

void SetGraphicsQuality(int level)
{
    setviewdistances(level);
    gfxq.level = level;
    gfxq.particles = particlebudget(level, settings.partamount);
    setparticlelimit(gfxq.particles);
    if (level != loggedlevel) {
        dbg("SetGraphicsQuality level %d, particles %d (%d)\n", level, gfxq.particles, settings.partamount);
        loggedlevel = level;
    }
}

// Leaves the level and the particle budget in gfxq untouched.
void setviewdistances(int level)
{
    const terraindists d = terraindistsof(level);
    setterraindist(d.d3, d.d2, d.d1, d.d0, d.view);
    gfxq.viewdist = static_cast<int>(d.view);
}
