// Operations on pictures held in memory: RGBA32 images (4 bytes R, G, B, A a
// pixel, rows packed), RGB24, grey and 16-bit pixels. Pixel modes apply the
// colour keys, shadows and colour effects of art as it is loaded. Every
// operation works in place unless it takes a destination, keeps no state and
// may run on any thread.
#pragma once

#include <cstdint>

// Folds a pixel mode: 10..19 and 20..29 become 0..9.
int foldpixmode(int mode);
// The whole pixel mode: its alpha rule, then its colour part.
void pixmode32(uint8_t *img, int w, int h, int mode);
// Only the colour part, for images that carry their own transparency.
void pixmodecol32(uint8_t *img, int w, int h, int mode);
// Distance from (x, y) to the nearest transparent pixel in the 7 x 7 square
// around it; 999999 when there is none.
float alphadist32(const uint8_t *img, int w, int h, int x, int y);
// Grey value of a colour: (35 R + 50 G + 15 B + 50) / 100, at most 255.
int greyvalue(int r, int g, int b);

// Row order reversed in place (nothing for w < 1 or h < 2).
void flipimg32(uint8_t *img, int w, int h);
void flipimg24(uint8_t *img, int w, int h);
void flipimg16(uint16_t *img, int w, int h);
void flipimg8(uint8_t *img, int w, int h);
// Pixel (x, y) takes the old (x - d, y); cleared where that lies outside.
void shiftimg32x(uint8_t *img, int w, int h, int d);
// Row y takes the old row y - d; cleared where that lies outside.
void shiftimg32y(uint8_t *img, int w, int h, int d);
// Crops in place to the top-left nw x nh (stride becomes nw); a larger area
// is fatal ("SI32: new img larger").
void SI32(uint8_t *img, int w, int h, int nw, int nh);
// (w / 2) x (h / 2) from 2 x 2 blocks; dst may be src. Rule 1 makes the
// alpha all or nothing (255 above a sum of 397), any other rule averages it.
void halfimg32ex(const uint8_t *src, int w, int h, uint8_t *dst, int rule);
void halfimg32(uint8_t *img, int w, int h);
void halfimg32to(const uint8_t *img, int w, int h, uint8_t *dst);
// (w / 4) x (h / 4) from 4 x 4 blocks; dst may be src.
void quarterimg32(const uint8_t *src, int w, int h, uint8_t *dst);
// 2w x 2h: mode 2 jitters the new pixels, mode 1 smooths over 2 x 2 blocks.
void zoomup32c(const uint8_t *src, int w, int h, uint8_t *dst, int mode);
// Starts this thread's stream of the effects' own generator afresh: a map
// made from a blueprint jitters it alike whatever this thread drew before.
void pixrestart();
// Nearest-neighbour scale.
void vz32(const uint8_t *src, int sw, int sh, uint8_t *dst, int dw, int dh);
// Area-averaged scale and the sampler behind it.
void scaleimg32(const uint8_t *src, int sw, int sh, uint8_t *dst, int dw, int dh, int visibleonly);
void areasample32(const uint8_t *src, int sw, int sh, double x0, double y0, double xs, double ys,
                  int visibleonly, uint8_t out4[4]);
void halfimg24(uint8_t *rgb, int w, int h);
void halfimg24to(const uint8_t *rgb, int w, int h, uint8_t *dst);
void halfimg16(uint16_t *px, int w, int h);
void halfimg16to(const uint16_t *px, int w, int h, uint16_t *dst);
// Every pixel with an odd x or y takes a random neighbour.
void jitterimg32(uint8_t *img, int w, int h);

// Conversions (src, dst, w, h); a null pointer is fatal.
void rgba2rgb(const uint8_t *src, uint8_t *dst, int w, int h);
void rgb2rgba(const uint8_t *src, uint8_t *dst, int w, int h, int key);
void g2rgba(const uint8_t *src, uint8_t *dst, int w, int h);
void ga2rgba(const uint8_t *src, uint8_t *dst, int w, int h);
void rgba162rgba(const uint8_t *src, uint8_t *dst, int w, int h);
void r2rgba(const uint16_t *src, uint8_t *dst, int w, int h);
void rgba2r_plain(const uint8_t *src, uint16_t *dst, int w, int h);
// As rgba2r_plain; dither 2 adds random low bits first.
void rgba2r(const uint8_t *src, uint16_t *dst, int w, int h, int dither);
void rgba24444(const uint8_t *src, uint16_t *dst, int w, int h);
void r44442rgba(const uint16_t *src, uint8_t *dst, int w, int h);
// RGB565 (or RGB555 when rgb15) with dither 0 none, 1 checkerboard, 2 random.
uint16_t pack16(int x, int y, int r, int g, int b, int dither, int rgb15);
uint16_t pack565(int r, int g, int b);
uint16_t pack4444(int r, int g, int b, int a);

// Colour filters.
void brightimg32(uint8_t *img, int w, int h, int percent);
void filtrgba(uint8_t *img, int w, int h, int r, int g, int b);
void filtrgba2(uint8_t *img, int w, int h, int r, int g, int b, int a);
void blendrgba(uint8_t *img, int w, int h, int r, int g, int b);
void greyimg32(uint8_t *img, int w, int h);
void colorfx32(uint8_t *img, int w, int h, int effect, int r, int g, int b);
void fillrect32(uint8_t *img, int w, int h, int x, int y, int rw, int rh, int r, int g, int b, int a);

// Measures.
void AvgCol32(const uint8_t *img, int w, int h, int *r, int *g, int *b, int *a);
int minalpha32(const uint8_t *img, int w, int h);
int hasalpha32(const uint8_t *img, int w, int h);
void bbox32(const uint8_t *img, int w, int h, int *x0, int *x1, int *y0, int *y1);
void bbox24(const uint8_t *rgb, int key, int w, int h, int *x0, int *x1, int *y0, int *y1);
// The box of the visible pixels (alpha not 0) and of the pixels that differ
// from the grey (key, key, key): smallest and largest x, then y. Nothing
// found leaves the smallest above the largest (w - 1, 0, h - 1, 0).
void alphabbox32(const uint8_t *img, int w, int h, int *x0, int *x1, int *y0, int *y1);
void keybbox24(const uint8_t *rgb, int key, int w, int h, int *x0, int *x1, int *y0, int *y1);
