// The frame's list of 3D sprites: units, missiles and spell sprites in the
// battle's 3D world are drawn as upright quads. Their owners add entries
// during their own update; the scene drawing draws the whole list at one
// point of the 3D pass, in the order of addition.
#pragma once

constexpr int MAX3DSPR = 50000;

struct spr3d {
    int file;        // negative: skipped when drawing
    int number;
    int variant;
    float x, y, z;   // bottom centre of the quad
    float width, height;
    float r, g, b, a;
};

extern spr3d spr3dlist[MAX3DSPR];
extern int hspr3d;  // last entry used, -1 empty

// The colour of the entries added from now on.
void set3dspritecolor(float r, float g, float b, float a);
// The index of the new entry; -1 (nothing added) for a negative number or a
// full list.
int add3dsprite(int file, int number, int variant, float x, float y, float z, float width,
                float height);
void clear3dsprites();
void draw3dsprites();
