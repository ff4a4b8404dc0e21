// Drawing the game's own models: GL textures of the texture objects, one
// display list a texture object a model uses, triangle-by-triangle drawing
// with selection names for picking, billboards for far drawing, snapshots
// of a model, and trimming transparent borders off textured quads. All of
// it is made on demand from the tables of veskal.h. Without a context the
// textures get counted names and nothing is drawn.
#pragma once

#include <cstdint>

// Draw states and the render modes they set.
void setvmodstate(int state);
void bindtex(unsigned tex);

void CrTexObj(int nr);
void CreateTexObjs();
void CrModelTexObjs(int nr);

void OptimizeVmod(int nr);
void OptimizeVmods();
void DrawVmod(int nr);
void DrawVmodState(int nr, int state);
void DOVmod(int nr);
void DUV(int nr);
void DrawVmodNormals(int nr);
void DrawVmodTex(int nr, int tex, int normals);

void MakeSimpleBillboard(int nr);
void MakeLODBillboard(int nr);
void DrawVmodBillboard(int nr);

// Width (2 x largest |x|), height (largest y, at least 0) and depth
// (2 x largest |z|) of a model's corners.
void VmodExtent(int nr, float *w, float *h, float *d);
// The snapshot billboard's quad from the box of the snapshot's drawn
// pixels (of 64 x 64) and the model's size d: x left, x right, y bottom,
// y top, then u left, u right, v bottom, v top.
void bbvmquad(int minx, int maxx, int miny, int maxy, float d, float out[8]);
void BBVM(int nr);
void BBVMs();
// Renders a model into the caller's w x h RGBA32 image, the background
// grey made transparent.
void snap(int nr, int swap, float anglex, float angley, float scale, int w, int h, uint8_t *out);

void trimmod(int nr);
void trimmodrect(int nr, int trioffs, int tex);
