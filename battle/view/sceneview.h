// The battle view's own copy of what its overlays and lights draw, taken by
// the scene rebuild while it holds the battle still, so the frame draws
// without reading the battle the battle thread is changing.
#pragma once

#include <cstdint>

// Takes the copy (the caller holds batmutex).
void sceneview_copy();
// A developer's bar over a unit: its wait, as a height.
void sceneview_bar(float x, float y, float z, float h);
// Drops the copy.
void sceneview_clear();

// A unit that lights the ground around it.
struct glowrec {
    float x, y, z;
    float strength, height;
    int kind;  // 1..3 fixed colours, else flickering
};
// The glowing units of the copy: their count, the first through *out.
int sceneview_glows(const glowrec **out);
