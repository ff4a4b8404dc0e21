// Cell colours with slope shading, the battle view's temporary tints, the
// world shadows, and picking the ground under the pointer. The terrain takes
// its light from these colours, not from GL lighting. Only pickground needs a
// GL context.
#pragma once

#include <cstdint>

constexpr int MAXTINTS = 10000;

struct tintrec {
    int16_t x, y;
    uint8_t r, g, b;
};
// Cells lit by spot lights with their colours from before.
extern tintrec tintlist[MAXTINTS];
extern int lasttint;  // -1 = empty
// Side the sun shines from for the shadows: rays run towards smaller y when
// 0 or more; -1 at start.
extern float sundir;

// Slope shading factor of a cell: 1 on the two outer rows and columns.
double shadefactor(int x, int y);
// Stores the colour (0..255 scale) times the cell's shading factor.
void setcellcolor(int x, int y, int r, int g, int b);
// Stores the colour (fractions, clamped to 0..1) unshaded.
void setcellrgb(int x, int y, float r, float g, float b);
void getcellcolor(int x, int y, float *r, float *g, float *b);
// Lights a cell with a spot light's colour, remembering the old one; full
// list (10000) or a cell outside the field: nothing.
void tintcell(int x, int y, float r, float g, float b);
// Back to the colours from before the tints, newest first; empties the list.
void restoretints();
// Empties the list without restoring.
void droptints();

// Shadow strength of a cell (clamped into the field); computes the shadows
// first when the elevations have changed.
int getshadow(int x, int y);
void calcshadows();
void setshadow(int x, int y, int v);

// Unit normal of the cross product of (a, b, c) and (d, e, f).
void crossnorm(float a, float b, float c, float d, float e, float f, float out[3]);

// Colour of a height-band look (an older ground colouring kept with the
// field); draws from the cosmetic generator.
void terraincolor(int kind, float top, int x, int y, int *r, int *g, int *b, float *dark);
void colorizeheights(float top);

// The ground point under the window position (fx, fy) (fractions of the
// window) near the camera's ground focus (ax, az); 1 and the point, or 0 and
// (-1, -1). Needs the GL context for the matrices.
int pickground(float ax, float az, float fx, float fy, float step, float *px, float *pz);
int pickgroundint(float ax, float az, float fx, float fy, int *px, int *pz);
// The search itself, from the unprojected near and far points of the ray.
int pickgroundray(const double nearp[3], const double farp[3], float ax, float az, float step, float *px,
                  float *pz);
