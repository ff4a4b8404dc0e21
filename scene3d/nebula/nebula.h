// The menu nebula: up to 8 full-screen layers of five cloud and light
// pictures, each drifting at its own rate and tinted with a colour that
// fades toward a target (random, white, or a nation's colours).
#pragma once

constexpr int NEBULALAYERS = 8;

struct nebulalayer {
    float uofs, vofs, scale, width, height;
    float col[4], target[4];
};

struct nebulastate {
    int highest;  // -1 none
    nebulalayer layer[NEBULALAYERS];
    unsigned tex[5];
    int fading;
};
extern nebulastate nebula;

// min(n, 8) layers with new random drift and colours.
void initnebula(int n);
// Target colours: -1 random, -2 white, a nation 0..499 its colours, any
// other value grey.
void setnebulacolor(int nationnr);
// Moves the colours toward their targets (dt in milliseconds).
void fadenebula(float dt);
// Draws every layer at the two phases; nothing until all five pictures are in.
void drawnebula(float p1, float p2);
// 1 when the five pictures are loaded (asks the loader for the missing ones).
int prefetchnebula();
void FlushNebula();
// The span factor of a drawable: its width over its height within 1..3.
float nebulaspan(int w, int h);
// The picture file and render mode of a layer.
const char *nebulapicture(int layer);
int nebulamode(int layer);
