// The graphics detail level and what it sets.
#pragma once

struct gfxquality {
    int level;        // detail level applied last (0 before)
    int viewdist;     // far view range of the level
    int particles;    // particle budget handed to the particle system
};
extern gfxquality gfxq;

// The particle budget of a level and the particle amount setting (0..9, or
// -1 not given): by the level (a negative level counts as below 8) unless
// the amount chooses it.
int particlebudget(int level, int amount);

// Applies a detail level: the view distances of the level and the particle
// budget; logs "SetGraphicsQuality level %d, particles %d (%d)" when the
// level changed.
void SetGraphicsQuality(int level);

// The view distances of a graphics level (a negative level counts as 10);
// the frame loop sets them every frame.
void setviewdistances(int level);
