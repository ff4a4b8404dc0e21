// A small RGBA picture the sprite generator draws on: filled shapes with a
// light from the upper left, thick lines, and a dark edge around what was
// drawn, so that a figure reads at battle size. Pixels outside are ignored.
#pragma once

#include <cstdint>
#include <vector>

struct rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Mixes a toward b by t (0..1); shade scales by f (1 unchanged).
rgb mixrgb(rgb a, rgb b, double t);
rgb shade(rgb c, double f);

struct canvas {
    int w = 0, h = 0;
    std::vector<uint8_t> px;  // RGBA32, top row first
};

canvas newcanvas(int w, int h);
void putpx(canvas &c, int x, int y, rgb col, int alpha = 255);
// Upright ellipse centred on (cx, cy); lit shades it brighter to the upper
// left and darker to the lower right.
void fillellipse(canvas &c, double cx, double cy, double rx, double ry, rgb col, bool lit = true);
void fillrect(canvas &c, double x0, double y0, double x1, double y1, rgb col, bool lit = true);
// Convex or simple polygon, scan-filled.
void fillpoly(canvas &c, const double *xy, int n, rgb col, bool lit = true);
// A line of the given thickness with round ends.
void thickline(canvas &c, double x0, double y0, double x1, double y1, double width, rgb col);
// A soft halo of the colour behind what is drawn (only into clear pixels).
void glow(canvas &c, double cx, double cy, double r, rgb col, int alpha);
// A dark edge one pixel wide around every opaque pixel.
void outline(canvas &c, rgb col);
// A half-seen shadow ellipse on clear pixels (the store reads it as the shadow).
void groundshadow(canvas &c, double cx, double cy, double rx, double ry);
// Copies src onto dst with its top-left corner at (x, y), over what is there.
void blit(canvas &dst, const canvas &src, int x, int y);
// Src scaled by a whole factor onto dst.
void blitscaled(canvas &dst, const canvas &src, int x, int y, int factor);
// Digits and a few letters of a 3 x 5 pixel face of our own, for the
// contact sheets' row numbers.
void drawnumber(canvas &c, int x, int y, long v, rgb col);
// A deterministic hash of a few numbers, for the generator's fixed seeds.
uint32_t arthash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
