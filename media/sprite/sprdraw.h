// Drawing one sprite as a textured quad: upright or lying flat in the 3D
// scene, or on the 2D screen in virtual-screen units, mirrored, rotated,
// skewed or cut to a part of the picture. Each draw fetches the sprite's
// texture for the variant, binds it with the variant's render mode and
// emits one quad; colour and projection are the caller's. Main thread only.
#pragma once

// One quad as drawn: four corners (x, y, z) with their texture
// coordinates, in drawing order, and the rotation about z (degrees) and
// translation applied around it.
struct sprquad {
    float v[4][3];
    float t[4][2];
    float tx, ty, angle;  // translate to (tx, ty), rotate by angle, then draw
    int texture, mode;    // what the render-mode switch was given
};

// The render modes of the variants: the plain draws (dsa and those built
// on it) and the part draws (dcsp, dsp, dsaskew).
int dsarendermode(int variant);
int dcsprendermode(int variant);

void d3ds(int file, int nr, int variant, float x, float y, float z, float w, float h);
void d3dsskew(int file, int nr, int variant, float x, float y, float z, float w, float h, float skew);
void d3dgs(int file, int nr, int variant, float x, float y, float z, float w, float d);
// s = t = 1 the whole picture; s = -1 mirrors it left to right (t unused).
void dsa(int file, int nr, int variant, float x, float y, float w, float h, float s, float t);
void dsa_std(int file, int nr, int variant, float x, float y, float w, float h);
void dsacent(int file, int nr, int variant, float x, float y, float w, float h);
// Height h, width from the sprite's own proportions; centre 1 centres it in
// an h x h square.
void dsaaspect(int file, int nr, int variant, int centre, float x, float y, float h);
void dsaskew(int file, int nr, int variant, float x, float y, float w, float h, float skew);
// The part x0..x1, y0..y1 of the rectangle (texture s0..s1, t0..t1), centred
// on (x, y) and rotated by angle degrees; w or h of 0 take the shown size.
void dcsp(int file, int nr, int variant, float x, float y, float w, float h, float angle, float x0, float x1,
          float y0, float y1, float s0, float s1, float t0, float t1);
void dcsp_std(int file, int nr, int variant, float x, float y, float w, float h, float angle);
// The part x0..x1, y0..y1 of the rectangle at (x, y), not rotated.
void dsp(int file, int nr, int variant, float x, float y, float w, float h, float x0, float x1, float y0, float y1,
         float s0, float s1, float t0, float t1);

// The last quad drawn (or computed without a GL context), for the tests.
extern sprquad lastsprquad;
