// The height field of the 3D world: one elevation and one ground colour per
// cell, behind battles, province views and the title screen. Everything here
// works without a window; the drawing of the field is in chunks.h.
//
// Cell (x, y) stands at GL (x, elevation, y): one cell is one GL unit and one
// battlefield square.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int HFCAP = 5120;  // cells along each side at most

struct hfrec {
    int w;  // cells along x in use; 0 = no world
    int h;  // cells along y in use (always equal to w)
    // Elevations, x-major: (x, y) is element x * HFCAP + y.
    std::array<float, HFCAP * HFCAP> hf;
    int shadowok;  // 1 while shade holds the shadows of these elevations
    // Shadow strength 0, 50, 75 or 100 per cell, x-major like hf.
    std::array<uint8_t, HFCAP * HFCAP> shade;
    // w * h ground colours R, G, B, A, y-major: (x, y) at (x + y * w) * 4.
    uint8_t *rgba;
};
extern hfrec hfdata;

// The stored elevation of a cell, no clamping (callers stay inside the field).
inline float &hfat(int x, int y) { return hfdata.hf[static_cast<std::size_t>(x) * HFCAP + y]; }

// No world: w = h = 0, colours forgotten (not freed).
void clearworld3d();
// A fresh colour buffer of w * h cells (contents undefined until coloured).
void allocworldcolors();
void freeworldcolors();

// Bilinear elevation; both coordinates clamped to 0 .. w - 2.
float getheight(float x, float y);
// Elevation of the nearest cell inside the field.
float getheightint(int x, int y);
// Ignored outside the field. Drawn chunks are not invalidated: callers that
// change elevations rebuild the chunks afterwards.
void setheight(int x, int y, float v);
// Lowest and highest elevation; 99999 / -99999 without a world.
void heightrange(float *lo, float *hi);
// Mean absolute elevation difference to the neighbours inside the field.
float roughness(int x, int y);
