// Fire on the world cells under the battlefield: the list of burning and
// smouldering cells, setting units standing in it ablaze, and the smoke the
// battle view shows over it.
#pragma once

#include <cstdint>

constexpr int FIRELISTMAX = 200;

struct fireentry {
    int16_t level;  // 3 burning, 1 smouldering, 0 or less free
    int16_t x;      // world cell
    int16_t y;
};
extern fireentry firelist[FIRELISTMAX];
extern int firehi;  // highest entry in use, -1 none

// Lists world cell (x, y) when its flags show fire.
void BurnSquare(int x, int y);
// At battle start: lists every burning or smouldering cell of the world.
void lightfires();
// 3 burning, 1 smouldering, else 0 (also outside the world).
int firelevel(int x, int y);
// A unit standing in fire may catch fire.
void burnunit(int unr);
// Each listed fire may list burning neighbours.
void spreadfire();
// The smoke and flames the view shows over the fires; dt in milliseconds.
void firesmoke(float dt);
// The blocked mark of a world cell.
void setcellblocked2(int x, int y, int on);
// Direction from (x1, y1) to (x2, y2) in degrees.
float angledeg(float x1, float y1, float x2, float y2);
