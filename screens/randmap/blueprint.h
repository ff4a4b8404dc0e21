// The blueprint paint tool's brush and strokes, and its state from frame to
// frame, apart so that tests can paint as the tool does.
#pragma once

#include <cstdint>

struct bptool {
    uint8_t *px = nullptr;
    int w = 0, h = 0;
    int sea = 0;    // 1: painting sea, 0 land
    int brush = 1;  // 1 small .. 4 larger
    int armed = 0;  // on once no button is held after the tool opened
    int haslast = 0;
    float lastx = 0, lasty = 0;
    int stale = 1;  // the texture must be made again
};

// The brush's radius in image pixels: (w + h) / 100 per brush step, at
// least 1.
int bpbrushradius(int w, int h, int brush);
// Five filled discs from the last point to this one, cut at the image's
// edges.
void bpstroke(uint8_t *px, int w, int h, float lastx, float lasty, float x, float y, int radius, const uint8_t col[4]);
// One frame of the tool: the choice, whether the mouse is over the picture
// at fractions (fx, fy) from its top left, and the held buttons. 0 when the
// tool closes.
int bpframe(bptool &t, int id, int overimage, float fx, float fy, int held);
