// Effect particles: the small textured quads behind every spell, missile
// trail, cloud, spark and dust puff. 3D particles live in world space and are
// spawned by the battle effects; 2D particles live in window pixels and
// decorate the screens. Both are cosmetic: every random number comes from the
// cosmetic generator, and nothing here is saved, sent or checksummed.
#pragma once

#include <cstdint>
#include <mutex>

constexpr int MAXPART = 250000;
constexpr int MAXPART2D = 140000;
constexpr int MAXEMITTER = 250;

// Type bits, shared by both families (0x80 and 0x100 are read by 2D only).
constexpr int pt_dark = 0x1;       // smoke pass, normal blending
constexpr int pt_flicker = 0x2;    // shown while bit 8 of (ms + 23 * slot) is set
constexpr int pt_drag = 0x4;       // horizontal and rising speed decay
constexpr int pt_fadein50 = 0x20;
constexpr int pt_fadein15 = 0x40;
constexpr int pt_upper = 0x80;     // 2D upper layer
constexpr int pt_sparse = 0x100;   // 2D: drawn in a quarter of the frames
constexpr int pt_fadein30 = 0x200;
constexpr int pt_fadein22 = 0x400;
constexpr int pt_fadeins = pt_fadein50 | pt_fadein15 | pt_fadein30 | pt_fadein22;

struct particle {
    int16_t type;   // -1 free
    float size;
    float x, y, z;
    float vx, vy, vz;
    float gravity;
    float fade;
    float r, g, b, a;
};

struct particle2d {
    int16_t type;   // -1 free
    float x, y;
    float vx, vy;
    float gravity;
    float size;
    float fade;
    float r, g, b, a;
};

struct emitterrec {
    int32_t key;    // 0 free
    int32_t count;
    int32_t type;
    float period, timer;
    float x, y, z;
    float spread, gravity, fade;
    float r, g, b, alpha;
};

// The bookkeeping of one pool: the highest slot in use (-1 empty), the first
// slot worth searching, the live count and the refusals when full.
struct partpoolrec {
    int limit;
    int highest;
    int cursor;
    int count;
    int overflow;
};

extern particle part[MAXPART];
extern partpoolrec partpool;
extern particle partb[1];
extern partpoolrec partbpool;
extern emitterrec emitter[MAXEMITTER];
extern int hemitter;
extern particle2d part2d[MAXPART2D];
extern partpoolrec part2dpool;
extern float part2dsx, part2dsy;

// The battle thread spawns 3D particles through the effect drawing while the
// main thread moves and draws them: every touch of the 3D pools holds this
// lock, and a spawner that sets fields after newparticle holds it across both.
extern std::recursive_mutex partlock;

// 3D, main list. Spawners answer the slot or -1.
int findfreeparticle();
int newparticle(float x, float y, float z, float spread, float gravity, float size, float fade,
                int type, float r, float g, float b);
int newparticlea(float x, float y, float z, float spread, float gravity, float size, float fade,
                 int type, float r, float g, float b, float a);
int newstaticparticle(float x, float y, float z, float size, int type, float r, float g, float b,
                      float a);
int newparticleb(float x, float y, float z, float spread, float gravity, float size, float fade,
                 int type, float r, float g, float b);
void particleburst(float x, float y, float z, float r, float g, float b, float a, float size,
                   int count, float spread, float gravity, float fade, int type);
void particlering(float x, float y, float z, float depth, float r, float g, float b, int count,
                  float size);
void particlecloud(float x, float y, float z, float r, float g, float b, int count, float size);
void moveparticle(int i, float dt, float gdt);
void moveparticleb(int i, float dt, float gdt);
void moveparticles(float dt, float gdt);
void moveparticles1(float dt);
void resetparticles();
void setparticlelimit(int n);
// Live 3D particles of the main list.
int liveparticles();

// Emitters: nothing in the game adds one; kept for effect tools.
int addemitter(int key, float period, float timer, float x, float y, float z, float r, float g,
               float b, int count, float spread, float gravity, float fade);
void removeemitters(int key);
void tickemitters(float dt);
void tickemitter(int slot, float dt);

// The per-frame step of both families: frame time in milliseconds and the
// battle replay speed in percent.
void particleframe(float framems, int speedpct);

// 2D.
int findfreeparticle2d();
int newparticle2d(float x, float y, float vx, float vy, float gravity, float size, float fade,
                  int type, float r, float g, float b, float a);
int newparticle2drnd(float x, float y, float v, float gravity, float size, float fade, int type,
                     float r, float g, float b, float a);
int newparticle2drnd1(float x, float y, float v, float gravity, float size, float fade, int type,
                      float r, float g, float b);
int newstaticparticle2d(float x, float y, float size, int type, float r, float g, float b, float a);
void particleburst2d(float x, float y, float r, float g, float b, float a, float size, int count,
                     float v, float gravity, float fade, int type);
void particlecloud2d(float x, float y, float r, float g, float b, int count, float size);
void particlering2d(float x, float y, float depth, float r, float g, float b, int count,
                    float size);
void setparticle2dscale(float sx, float sy);
void setparticle2dlimit(int n);
void moveparticle2d(int i, float dt);
void moveparticles2d(float dt);
void shiftparticles2d(float dx, float dy);
void zoomparticles2d(float f, float cx, float cy);
void resetparticles2d();
