// The height field drawn as a textured, vertex-coloured surface in chunks of
// 16 x 16 cells with five levels of detail. The bookkeeping (distances,
// invalidation) runs without a window: a chunk has a GL object only once it
// has been drawn, so the invalidation of a field that was never drawn makes
// no GL call at all. Only the draw functions need the GL context.
#pragma once

#include <cstdint>

constexpr int CHUNKCAP = 320;  // chunks along each side (5120 / 16)
constexpr int CHUNKLODS = 5;   // level 0 draws one quad, level 4 one per cell

// The GL objects of every chunk and level: display lists (kind 0) or vertex
// buffers (kind 1); 0 = not built.
extern uint32_t chunklist[CHUNKCAP][CHUNKCAP][CHUNKLODS];
extern int chunkkind;
extern uint32_t chunkib;  // shared element buffer of the vertex-buffer path
// Level chosen for each chunk in the last frame; 99 = beyond the view.
extern int8_t chunklod[CHUNKCAP][CHUNKCAP];
extern float viewdist;
extern float loddist[4];  // d0 .. d3: beyond d0 level 0, beyond d3 level 3
extern uint32_t tiletex;  // ground tile texture, 0 = none

// Quad side in cells of each level of detail.
constexpr int chunkstep(int lod) { return 16 >> lod; }

// The terrain distances of a graphics level (a negative level counts as 10),
// in the argument order of setterraindist.
struct terraindists {
    float d3, d2, d1, d0, view;
};
terraindists terraindistsof(int gfxlevel);
void setterraindist(float d3, float d2, float d1, float d0, float view);
// The level of detail of a chunk at Manhattan distance dist: 99 beyond view.
int chunklodat(float dist);

// Forget the GL objects of the 3 x 3 chunks around cell (x, y).
void dirtychunks(int x, int y);
void dirtychunk(int cx, int cy);
void rebuildworldchunks();
void rebuildworldrect(int x0, int y0, int dx, int dy);
void freeworldchunks();
// The shared element buffer too, for a display change that drops every GL
// object; the next buffer draw makes it again.
void freechunkindex();
// Mean colour of the field's cells in [X - s/2, X + s/2] x [Y - s/2, Y + s/2],
// black when none lies inside: the colour a level-of-detail vertex shows.
void chunkvertexcolor(int x, int y, int step, uint8_t rgb[3]);

// Ground tile texture "%s/tile.tga" from the data folder.
void loadtiletex(const char *dir, int trilinear);
void freetiletex();

// GL state for the terrain; the terrain takes its light from the colours.
void terrainmaterial();
// Draw the chunks within viewdist of the focus (cx, cz) inside the window
// [minx, maxx) x [minz, maxz), by display lists, immediate mode or buffers.
void drawworld_dl(float cx, float cz, int minx, int minz, int maxx, int maxz);
void drawworld_imm(float cx, float cz, int minx, int minz, int maxx, int maxz);
void drawworld_vbo(float cx, float cz, int minx, int minz, int maxx, int maxz);
// Every cell of [x0, x1) x [y0, y1) as one batch (each bound at most 5104).
void drawcells(int x0, int y0, int x1, int y1);
// The same for the cells within viewdist (Manhattan) of (cx, cz).
void drawworldnear(float cx, float cz, int minx, int minz, int maxx, int maxz);
// The battlefield's square grid as lines lifted above the ground.
void drawgroundgrid(int x0, int y0, int nx, int ny, float size, float offset, float lift);
