// The graphics detail level and what it sets.
#pragma once

struct gfxquality {
    int level;        // detail level applied last (0 before)
    int viewdist;     // view distance in map squares
    int particles;    // particle amount 0..9
};
extern gfxquality gfxq;

// Applies a detail level (view distance, terrain detail, particles); logs
// "SetGraphicsQuality level %d, particles %d (%d)".
void SetGraphicsQuality(int level);

// The terrain distances of a graphics level (a negative level counts as
// 10); the frame loop sets them every frame.
void gfxdistances(int level);
