// Floating texts (numbers and words rising over units) and the light that
// particles and glowing units throw on the ground.
// The battle thread starts texts, the main thread ages and draws them: one
// lock guards the table, taken inside each call, so a slot is either wholly
// written or not yet seen.
#pragma once

#include <cstdint>

#include "world/battle/floattext.h"

constexpr int MAXFLOATTEXT = 1000;
constexpr int FLOATTEXTLEN = 32;

struct floattextrec {
    float x, y, z;
    float vx, vy;
    float r, g, b;
    float life;    // also the alpha
    float decay;   // life lost per second
    int32_t unit;
    char text[FLOATTEXTLEN];  // "" marks a free slot
    uint8_t flags;  // 1 small, 2 follows its unit
};

// The slot taken, or -1: the view closed, "--noarcade", or every slot used.
int newfloattext(float x, float y, float z, float vx, float vy, float r, float g, float b, float life,
                 float decay, int flags, const char *text);
// Ages and moves the texts by t seconds; frees the ended ones.
void tickfloattexts(float t);
void drawfloattexts();
// Empties the table (a new battle).
void clearfloattexts();
// Whether texts may start: the view sets it while a battle is shown.
void setfloattextsopen(int open);
// A copy of slot i (for tests and the drawing); false when free.
bool getfloattext(int i, floattextrec *out);
// The highest slot in use, -1 none.
int highestfloattext();

// Light effects over the world rectangle (cells).
void spotlights(int x, int y, int w, int h);
// The particle step the light effects take for that many particles in use.
int lightstep(int inuse);
// The accumulated light of a cell after spotlights; zeros outside.
void lightat(int x, int y, float *rgb);
