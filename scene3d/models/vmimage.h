// Models from flat pictures: up to three views of an object (front, side,
// top) cropped to their visible pixels, packed into one composite texture
// and stood up as textured planes (a cross, or a box with an optional top)
// or as one display list of quads. Pictures are RGBA32 with row 0 at the
// bottom; a pixel is visible when its alpha is not 0. Every failure is
// fatal: the callers pass the program's own pictures.
#pragma once

#include <cstdint>

// The views, in the order of the texture rectangles below.
enum : int { view_front = 0, view_side = 1, view_top = 2 };
// Option bits.
constexpr int VMI_GROUND = 1;  // front and side stand on their lowest visible row
constexpr int VMI_BOX = 2;     // four walls instead of a cross

// The texture rectangle of each view of the last build: ua, ub (left and
// right u), va, vb (lower and upper v).
extern float vmirect[3][4];

int CVMFI_line(uint8_t *front, int fw, int fh, uint8_t *side, int sw, int sh, uint8_t *top, int tw, int th,
               float topy, float worldh, int key, int tag, int billboard, int opts, int proper);
// Three sprites of a loaded sprite file (-1 for a missing view); option
// bit 1 doubles the front's width, bit 2 is the box form.
int Plindo2Veskal(const uint8_t *file, int front, int side, int top, float topy, float worldh, int billboard,
                  int opts, int proper);
// Three RGB24 pictures (each may be null) with the key grey made transparent.
int CVMFI_rgb(const uint8_t *front, int fw, int fh, const uint8_t *side, int sw, int sh, const uint8_t *top, int tw,
              int th, float topy, float worldh, int key, int tag);
// Texture coordinates of a view quad's two triangles, front-facing and
// back-facing corner order, from offset in the model's uvs: 12 floats.
int uvquad(int nr, int offset, int view);
int uvquad_back(int nr, int offset, int view);
