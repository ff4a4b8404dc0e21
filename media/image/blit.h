// Copying one picture into another: clipped unscaled blits, scaled blits
// with a draw mode, a clip rectangle and oversampling, tiling and a rotated
// copy; and the software canvas, one process-wide RGBA32 image that the
// blueprint painter draws pixels, lines, rectangles and discs into.
//
// A pixel is drawn only when both its source and its destination lie inside
// their images. Clip rectangles are inclusive: x minimum, x maximum, y
// minimum, y maximum. The blits keep no state and run on any thread; the
// canvas belongs to the main thread.
#pragma once

#include <cstdint>

// Draw modes of the scaled blits.
constexpr int BLIT_COPY = 0;
constexpr int BLIT_BLEND = 1;
constexpr int BLIT_MERGE = 3;

// Source rectangle (sx, sy, cw, ch) to (dx, dy). blend 0 copies the four
// bytes; otherwise visible source pixels are mixed in by their alpha and the
// destination becomes opaque.
void blit32(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
            int dx, int dy, int blend);
void blit32copy(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
                int dx, int dy);
void blit24(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
            int dx, int dy);
void blit24to32(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
                int dx, int dy);
void blit32to24(const uint8_t *src, int sw, int sh, int sx, int sy, int cw, int ch, uint8_t *dst, int dw, int dh,
                int dx, int dy, int blend);

// A w x h block from the top-left of src (sw x sh) onto dst (dw x dh) at
// (dx, dy). blend 0 copies the four bytes; otherwise a source pixel of alpha
// a > 0 gives each colour (destination (255 - a) + source a) / 255 and an
// opaque destination, and a transparent one leaves the destination as it is.
void blitrgba(const uint8_t *src, int sw, int sh, uint8_t *dst, int dw, int dh, int dx, int dy, int w, int h,
              int blend);

// Source rectangle (sx, sy, scw, sch) scaled into (dx, dy, dcw, dch).
void sblitcopy32(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
                 int dx, int dy, int dcw, int dch);
void sblit32(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
             int dx, int dy, int dcw, int dch, int mode, int cx0, int cx1, int cy0, int cy1);
void sblit32all(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
                int dx, int dy, int dcw, int dch, int mode);
// Drawn at factor times the size first and reduced (factor a power of two).
void sblit32x(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
              int dx, int dy, int dcw, int dch, int mode, int factor, int cx0, int cx1, int cy0, int cy1);
void sblit32xall(const uint8_t *src, int sw, int sh, int sx, int sy, int scw, int sch, uint8_t *dst, int dw, int dh,
                 int dx, int dy, int dcw, int dch, int mode, int factor);

// Covers dst with copies of the tile.
void TileImage32(uint8_t *dst, int dw, int dh, const uint8_t *tile, int tw, int th);
// Rotated copy centred on (cx, cy): 1; 0 when zoom is not above 0; -1 for a
// null image or a size below 1.
int rotblit32(const uint8_t *src, int sw, int sh, uint8_t *dst, int dw, int dh, int cx, int cy, float zoom,
              float angle, int blend, int mirror);
int loadimgblit(const char *path, int mode, uint8_t *dst, int dw, int dh, int dx, int dy, int dcw, int dch,
                int drawmode);
int loadimgrot(const char *path, int mode, uint8_t *dst, int dw, int dh, int cx, int cy, float zoom, float angle,
               int blend, int mirror);

// The canvas.
void setcanvas(uint8_t *pixels, int w, int h);
void canvasclip(int x0, int y0, int x1, int y1);
void canvasclipand(int x0, int y0, int x1, int y1);
void cplot(int x, int y, int r, int g, int b, int a);
void cplotclip(int x, int y, int r, int g, int b, int a);
void chline(int x, int y, int n, int r, int g, int b, int a);
void chlineraw(int x, int y, int n, int r, int g, int b, int a);
// The end point is not drawn.
void cline(int x0, int y0, int x1, int y1, int r, int g, int b, int a);
// A negative h fills the rows y + h .. y - 1.
void cfillrect(int x, int y, int w, int h, int r, int g, int b, int a);
void cfillrectraw(int x, int y, int w, int h, int r, int g, int b, int a);
void cclear(int r, int g, int b, int a);
void cdisc(float cx, float cy, float radius, int r, int g, int b, int a);
