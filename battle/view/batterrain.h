// The battle world around the field: the rolling ground of an ordinary
// battle, the castle of a siege, the arena, the burning ground of the
// infernal plane, and where the terrain objects stand inside their squares.
#pragma once

#include <cstdint>

// Slot positions of the units of a square holding n units (1..10), in
// 1/32 of a square from the square's corner.
struct slotpos {
    int8_t x, y;
};
extern const slotpos unitlayout[10][10];

// The highest minus the lowest integer-cell height over wx..wx+w, wy..wy+h.
float heightrange(int wx, int wy, int w, int h);
// Random ground for the battle in lnr: mode 1 levels the field's area; rug
// below 0 takes the roughness from the province. With out, a 5120 x 5120
// cell buffer is allocated for the caller. The ground's lowest and highest
// heights go to batgroundlow and batgroundhigh.
void randbatmap(int lnr, int mode, float rug, float **out);
extern float batgroundlow, batgroundhigh;
// The battle world of a battle nobody watches: the same size and the
// battlefield in the same place as randbatmap lays them out, with the flag
// grid cleared, on level ground.
void levelbatmap();
// The siege castle of lnr's fort; size -1 for a battle, a square count for
// the menu background.
void CreateCastleWalls(int lnr, int size);
void CreateArena(int lnr);
void scatterfire();
// New positions for the terrain objects of the square.
void randterrlocsquare(int x, int y);
// True when an object at (ox, oy) stands too close in front of a unit slot
// first..n-1 of the n-unit layout.
bool objspotclash(int n, int first, float ox, float oy, float limit);
