// Small questions about the squares of the battlefield that every battle
// step asks: who stands there, whether one more unit fits, how high a
// flying unit is, how long a step takes; and the check that the field and
// the units' positions agree.
#pragma once

#include <cstdint>

#include "world/battle/battlefield.h"

// The first unit of the square: kind 1 any, kind 2 only battlefield objects,
// any other kind only real units. -1 when none or off the field. Every try
// of a step asks it of the square ahead: read in place.
inline int squnit(int x, int y, int kind)
{
    if (!onfield(x, y)) return -1;
    const int32_t *sq = battlefield.unit[x][y];
    for (int i = 0; i < BFSQUNITS; i++) {
        const int u = sq[i];
        if (u == -1) break;
        if (u < 0 || u >= MAXUNITS) continue;
        if (kind == 1) return u;
        const bool obj = unit[u].owner == OBJECTNATION;
        if (kind == 2 ? obj : !obj) return u;
    }
    return -1;
}
// The first unit of the square other than unr, -1 none.
int sqother(int x, int y, int unr);
// The commander number of the first real unit of the square that is one.
int sqcom(int x, int y);
// Room the unit lacks to enter the square: 0 fits, 25 an enemy stands
// there, 50 blocked, 100 off the field, else the excess in size points.
// With strict, friends much smaller than the unit are not counted.
int sqexcess(int unr, int x, int y, int strict);

// What a unit about to step into a square found there while its room was
// checked, so that the step itself need not size up every unit of the
// square again. Good only while nothing on that square, nor any unit
// standing there, nor the mover changes.
struct sqroom {
    int unr = -1;                  // the mover sized up, -1 none
    int own = 0, ownff = 0;        // its size and formation value
    int x = -1, y = -1;            // the square read whole, -1 none
    int used = 0;                  // size points of every unit standing there
    int minff = 0;                 // least formation value among them, 0 none
    int neg = 0;                   // most negative formation value, 0 none
    bool real = false;             // a unit other than a battlefield object
};
// As sqexcess. The mover's part of room is filled whenever the mover was
// sized up, the square's part whenever every slot of the square was read
// (always when the answer is 0). A room that already holds the same
// mover's part lends its size and formation value instead: a unit trying
// one square after another keeps them while none of its tries changed
// anything.
int sqexcess(int unr, int x, int y, int strict, sqroom *room);
// Sizing up a square reads a bare troop (no mount group, effect, carried
// item or command, of a nation without blessings) from its record and type
// alone, and every other unit as roomvalues does. 1: every such answer is
// asked of roomvalues too, and a difference counts in roommisses; -1: every
// unit is asked of roomvalues (the plain road); 0: normal.
extern int roommode;
extern int64_t roommisses;
// Units sized up from their record and type with roommode at 1, since the
// program started (for the tests).
extern int64_t roomhits;
// Corpses lying on a square of the field; every room check counts them,
// in place.
inline int corpsesat(int x, int y)
{
    static_assert(BFCORPSES == 3, "a square holds three corpse slots");
    const int16_t *c = battlefield.corpse[x][y];
    return (c[0] > 0) + (c[1] > 0) + (c[2] > 0);
}
// Corpses lying on the square, 0 off the field.
inline int sqcorpses(int x, int y) { return onfield(x, y) ? corpsesat(x, y) : 0; }
// Height 0..2 of a unit in flight (action states -2, -6 and -7).
int airborne(int unr);
// Ticks one step of the unit's mount group takes, at least 10.
int stepdelay(int unr);
// Lowers every corpse timer by ticks; spent corpses leave their square.
void agecorpses(int ticks);
// Stops the program when a square and its units disagree.
void bbc();
// The same checks over the squares the tick keeps in use only: a square
// dropped from them holds no living unit, and nothing on it acts or moves.
void bbcinuse();
