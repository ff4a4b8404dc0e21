// Square bookkeeping of the battle engine: the 3-bit level counters kept in
// each square's cloud word, the scratch grid the terrain planter grows its
// blobs on, and making room in a square for a unit that moves in.
#pragma once

#include <cstdint>

// Level 0..7 of the kind whose lowest bit is b; 0 off the field.
int sqflaglevel(int x, int y, int32_t b);
// One level up (at most 7) or down (at least 0).
void sqflaginc(int x, int y, int32_t b);
void sqflagdec(int x, int y, int32_t b);
// The level of kind b in a cloud word, and the word with that level set.
int cloudlevel(int32_t word, int32_t b);
int32_t setcloudlevel(int32_t word, int32_t b, int level);

// The scratch map field: one at a time, w x h cells cleared to 0. Cells
// outside read 0 and writes there are ignored.
void newmapfield(int w, int h);
void freemapfield();
int getmapfield(int x, int y);
void setmapfield(int x, int y, int v);
void ormapfield(int x, int y, int v);
int mapfieldwidth();
int mapfieldheight();
// Grows one blob of size cells marked with bits v from (x, y).
void mapfieldblob(int x, int y, int size, int v);
// Plants random blobs of bits v over the field.
void plantmapfield(int v, int base, int density, int reduction);

// Frees room in the target square for a unit of size s coming from the
// source square: smaller units are pushed back to the source and objects in
// the way destroyed. The number of units moved or destroyed, 0 when the unit
// fits, -1 when a square is off the field.
int makespaceinsquare(int s, int sx, int sy, int tx, int ty, int mover, int objectsonly);
// As above with the size points of the target square's units already
// summed (used), as the mover's room check found them.
int makespaceinsquare(int s, int sx, int sy, int tx, int ty, int mover, int objectsonly, int used);
