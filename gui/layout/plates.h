// The textured and plain plates the layout lays behind a box: the box's
// frame and title plate and the plates of sub-boxes.
#pragma once

struct layoutctx;

// The GL texture of a GUI image by name, 0 when it cannot be had; null
// names the first entry of the GUI texture table.
unsigned guiimage(const char *name);
// The plate behind a sub-box, made after the frame item's area s.
void subboxplate(int i, int s, const layoutctx &c);
// A nine-slice plate of the texture over (x, y, w, h) with corner pieces
// of the texture fraction drawn cornerw x cornerh, centre and edges fading
// from a0 to a1, clipped to the rectangle (cx, cy, cw, ch).
void plate(unsigned tex, float x, float y, float w, float h, float corner, float cornerw, float cornerh, float a0,
           float a1, float cx, float cy, float cw, float ch);
