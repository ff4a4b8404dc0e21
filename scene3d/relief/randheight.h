// Random height maps: layers of random parabolic bumps on a work grid, the
// randboard, for the random map generator and for random battle grounds.
// CRH makes free relief; CRH2 lets a blueprint image (land and sea drawn in
// colours) steer it. Every draw comes from the game generator, so the same
// seed and arguments give the same heights. One generation at a time.
#pragma once

#include <cstdint>

// The work grid: rbw x rbh floats, row-major (x + y * rbw).
struct randboardrec {
    float *cells;  // null = no board
    int rbw, rbh;
    float rbout;   // what GetLevel answers outside the board
};
extern randboardrec randboard;

// The blueprint's class grid: 2 land (grey), 1 land (coloured), -1 sea
// (coloured), -2 sea (grey); bpw x bph, row-major.
struct blueprintrec {
    int8_t *classes;
    int bpw, bph;
    float bpsea;  // sea share of the last blueprint
};
extern blueprintrec blueprint;

// Flags of CRH and CRH2.
enum : int {
    crh_coasts = 1,  // lower the edges below the sea level (needs the sea-level output)
    crh_wrapy = 2,   // blend row 0 into row rbh - 1
    crh_wrapx = 4,   // blend column 0 into column rbw - 1
    crh_dips = 8,    // dips along the edges that do not wrap
};

typedef void (*crhprogress)(int stage);

void InitRandboard(int w, int h, float base, float noise);
float GetLevel(int x, int y);
void PutLevel(int x, int y, float v);
void freerandboard();
void heightarray2randboard(const float *src, int w, int h);
// Copies the board out (row-major, width w) and frees it.
void randboard2heightarray(float *dst, int w, int h);

void setblueprint(const unsigned char *rgba, int w, int h, float *sea);
void freeblueprint();
// Blueprint class under a board cell; 0 without a blueprint.
int bpclass(int x, int y);

// Adds a bump of radius r and height a at (cx, cy); mask cells (rbw wide)
// raised by more than 0.5 get 1.
void addbump(int cx, int cy, int r, float a, short *mask);

void CRH(int w, int h, float *out, float base, float rough, int hills, float hillamp, int flags,
         float seafrac, float *sealevel, short *mask, crhprogress progress);
void CRH2(int w, int h, float *out, float base, float rough, int hills, float hillamp, int flags,
          float seafrac, float *sealevel, short *mask, crhprogress progress, const unsigned char *rgba,
          int bw, int bh, int accuracy, float *bpseaout);

// Pulls the rectangle of the board towards a gently sloped plane; *changed =
// cells moved by more than tol.
void flattenrect(int x0, int y0, int dx, int dy, float maxslope, float tol, int *changed);
// As flattenrect with a plane sloped along x only and no border smoothing.
void flattenx(int x0, int y0, int dx, int dy, float maxslope, float tol, int *changed);
// Keeps the board within a cone of the given slope around (cx, cy) at level c.
void conelimit(int cx, int cy, float c, float slope, int r);
// Dips along the edges that do not wrap.
void maybebonushills(int w, int h, int flags, short *mask);
// Blurs the blueprint's coast line by swapping classes of n neighbour pairs.
void scatterbp(int n);
