// Drawing the effect particles (main thread, GL context current).
#pragma once

// Loads the explosion and smoke textures from "%s/%s" (dir, name).
void loadfxtex(const char *dir, const char *brightname, const char *smokename);
void freefxtex();
// Camera-facing quads (free-moving camera) and flat quads; only particles
// inside the ground rectangle are drawn.
void drawparticles3d(int brightpass, int smokepass, float xmin, float zmin, float xmax,
                     float zmax);
void drawparticlesflat(int brightpass, int smokepass, float xmin, float zmin, float xmax,
                       float zmax);
void drawparticlesall();

void setpart2dtexpaths(const char *dir);
void CreatePart2DTex();
// 1 once both 2D textures have arrived from the background loader.
int part2dtexready();
// layer 0: particles without the upper bit, 1: only those with it, else all.
void drawparts(int brightpass, int smokepass, int layer);
void drawparticle2d(int type, float x, float y, float size, float r, float g, float b, float a);
void endparticle2d();
void freepart2dtex();

// Whether a particle of this type and slot shows in a frame at time t (ms).
inline bool flickershows(int type, int slot, int t)
{
    return !(type & 0x2) || (((t + 23 * slot) >> 8) & 1);
}
