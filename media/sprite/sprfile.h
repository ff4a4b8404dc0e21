// Sprite files (".trs"): many small pictures in one big-endian file. The
// header ("TCS", the sprite count at 4, the version at 6) is followed by a
// directory of one entry per sprite (10 bytes from offset 10 in versions 0
// and 1; 12 bytes with flags from offset 12 later), from version 3 on by the
// label table, and by the sprites' raw or packed RGB565 pixels.
//
// Every operation takes the loaded file (its first byte) and a sprite number
// from 0. Decoded pictures are RGBA32 with the top row first. The decoders
// and dss2 keep no state and run on the map threads; GSP and countsprpix
// keep one decoded sprite each and belong to the main thread.
#pragma once

#include <cstdint>

// Directory flags.
constexpr int SPR_HALFSIZE = 1;  // shown at half its pixel size
constexpr int SPR_GROUPEND = 2;  // ends the group that follows a label

// The sprite's RGB565 value as an RGBA32 pixel: 0 transparent, 0xF81F the
// shadow (0, 0, 0, 128), anything else opaque.
void sprpixel(int v, uint8_t out[4]);

// Raw pixels of a srcw x srch sprite into a dstw x dsth picture.
void decoderaw(const uint8_t *src, uint8_t *dst, int dstw, int dsth, int srcw, int srch);
// Packed pixels (runs with moves, versions below 4) into a cleared picture.
void decodepacked(const uint8_t *src, uint8_t *dst, int w, int h);
// Packed pixels (runs with skips, version 4 and up) into a cleared picture.
void decodepacked4(const uint8_t *src, uint8_t *dst, int w, int h);

// The sprite count; fatal for a null file or a bad header.
int sfs(const uint8_t *file);
int tcsversion(const uint8_t *file);
int tcswidth(const uint8_t *file, int nr);
int tcsheight(const uint8_t *file, int nr);
int tcsflags(const uint8_t *file, int nr);
// 1 with the entry's fields, 0 for a null file or a number out of range.
int tcsentry(const uint8_t *file, int nr, int *w, int *h, int *flags, uint32_t *rawoff, uint32_t *packoff);
// The first sprite of label k: 0 for k < 1; -1 without labels or past the
// last one.
int STBN(const uint8_t *file, int k);
// The first sprite of the label named exactly so; -1 when none.
int ST(const uint8_t *file, const char *name);

// Sprite nr into a dstw x dsth picture (normally its own size).
void dss(const uint8_t *file, int nr, uint8_t *dst, int dstw, int dsth);
// Sprite nr scaled to w x h at (x, y) of the canvas, only inside the clip
// rectangle; mode 0 copies, any other blends (applying the pixel mode
// first unless it is 4); oversample as sblit32x.
void dss2(const uint8_t *file, int nr, uint8_t *canvas, int cw, int ch, int x, int y, int w, int h, int mode,
          int oversample, int cx0, int cx1, int cy0, int cy1);
void dss2full(const uint8_t *file, int nr, uint8_t *canvas, int cw, int ch, int x, int y, int w, int h, int mode,
              int oversample);

// Single pixels (version 2 and up): RGB565 values, positions clamped.
int GSP(const uint8_t *file, int nr, int x, int y);
void PSP(uint8_t *file, int nr, int x, int y, int v);
// Non-blank pixels in the inclusive rectangle.
int countsprpix(const uint8_t *file, int nr, int x0, int y0, int x1, int y1);
// 1 when the sprite has no non-blank pixel.
int ISB(const uint8_t *file, int nr);

int rgb565(int r, int g, int b);
// Copies an RGBA32 image into the raw pixels of sprite nr, in memory.
int RGBA2S(const uint8_t *pixels, int pw, int ph, uint8_t *file, int nr);
// Writes the sprite as a png (png 1) or tga file over the background colour;
// -4 when the picture cannot be allocated.
int sprtoimage(const uint8_t *file, int nr, int png, const char *path, int mode, int cw, int ch, int r, int g,
               int b);
int sprtotga(const uint8_t *file, int nr, const char *path, int mode, int cw, int ch, int r, int g, int b);
