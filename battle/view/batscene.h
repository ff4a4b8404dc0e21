// The battle scene: every viewer step turns the battle state into the 3D
// sprites and small particle effects of the units, advances the scene's own
// timers (hit flashes, effect drawing, smoke, the void's drift, floating
// texts), and each frame the square overlays are drawn over the ground.
// Nothing here changes the battle: the scene reads the battle under
// batmutex, copies what it draws while holding it, and draws from its copy;
// its random numbers are the cosmetic generator's.
#pragma once

#include <cstdint>

// The viewer's toggles that the scene and its overlays read. The square
// marks (team colours), the grid and the block view are bvsw's.
struct bvscenerec {
    int damagedots;   // dots under damaged units on coloured squares; 1 at start
    int debugunits;   // developer marks on units and squares
    int hoverx;       // battlefield square under the mouse, -1 -1 when none
    int hovery;
};
extern bvscenerec bvscene;

// The animation clock of the view, refreshed by every viewer step.
struct animclockrec {
    int ticks;   // milliseconds
    int frame;   // (ticks / 256) mod 4
    float wave;  // a triangle wave 0..1..0 over 2048 ms
};
extern animclockrec animclock;
void setanimclock(int ms);

// The scene's own clock (see batscene).
struct sceneclockrec {
    int last;       // ticks5 of the previous rebuild, -1 before the first
    int dt;         // 5 ms units since the previous rebuild, 0..50
    int step;       // dt scaled by the battle speed, at least 1
    int pulse;      // 1 on the rebuilds where the pulse countdown ran out
    int pulsecount;
    int bubble;     // 0..15 under water, -1 otherwise
    int aura;       // 0..63
    int voidcount;
};
extern sceneclockrec sceneclock;
// Back to the first rebuild of a battle.
void resetscene();

// One rebuild of the scene at the current time; with "Light effects" on it
// also lights the ground (spotlights).
void batscene();
// The view closes: texts, the view's copy and the lit ground go, and the
// next battle's scene starts afresh.
void endbatscene();
// The same at `now` (in 5 ms units), for a caller that keeps its own time.
void batsceneat(int now5);

// Adds the sprites and particles of the units of square (x, y); bubble -1
// when not under water.
void drawunitsinsq(int x, int y, int bubble, int aura);
// Where the unit stands on its square in the world; (-1, -1) off the field.
void unitsqpos(int unr, float *x, float *z);
// As unitsqpos, with the height of the ground and the square's elevation;
// answers the elevation (0 off the field, where every coordinate is -1).
int unitpos3d(int unr, float *x, float *y, float *z);
// A buff's or a debuff's tint on the unit for `amount` scaled steps
// (with "--batflash").
void batflash(int unr, int tint, int amount);
// The slot offsets (1/32 of a square) of the i-th of n units on a square.
void unitplacement(int n, int i, int *dx, int *dy);
// Points the battle effects' calls for unit positions, slot placement and
// sprite sizes at the scene's.
void setscenecalls();

// The square overlays the frame loop draws when a field exists are its own
// names (scene3d/view/bvstate.h), drawn from the view's copy.

// A dot of the damage rows under a unit: where (world) and which colour.
struct damagedot {
    float x, z;
    int colour;  // 0 red, 1 purple, 2 blue, 3 green
};
// The damage dots of square (x, y), at most cap: how many.
int squaredots(int x, int y, damagedot *out, int cap);
