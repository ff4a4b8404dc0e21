// The calls of the battle effects into the battle code, the battle view and
// the height field, gathered in one table of function pointers. The battle
// code points them at its own functions; until then each entry holds a
// neutral stand-in (no blast, no sound, units off the field), and tests point
// them at recorders to watch every arrival. The ground height starts as the
// height field's own.
#pragma once

#include <cstdint>

struct fxcallsrec {
    // A missile of `weapon` shot by `unit` arrives at square (x, y).
    void (*missileblastsquare)(int unit, int weapon, int x, int y, int64_t spec1, int64_t spec2);
    // A battle spell of `commander` arrives at square (x, y).
    void (*spellblastsquare)(int commander, int spell, int spellarg, int x, int y);
    // Fills xs/ys (at most cap) with the squares of an area around (x, y);
    // answers how many.
    int (*addblasts)(int unit, int x, int y, int area, int weapon, int spell, int16_t *xs,
                     int16_t *ys, int cap);
    // A battle sprite's area effect on its square.
    void (*blastsquare)(int land, int blastarg, int unit, int x, int y, int64_t dmg, int eff,
                        int blastval);
    // The unit's square (of its group leader); negative when off the field.
    void (*getbatpos)(int unit, int *x, int *y);
    // The unit's world position (x, z) on the field.
    void (*unitsqpos)(int unit, float *x, float *z);
    // Offset (1/32 squares, 0..31) of the i-th of n units on one square.
    void (*placement)(int n, int i, int *dx, int *dy);
    void (*batsound)(int sound, int volume, int pan, int delay);
    int (*bv_soundvol)(int x, int y);
    int (*soundpan)(int x, int y);
    // Ground height of the 3D world at (x, z).
    float (*height)(float x, float z);
    // A sprite's size in pixels.
    void (*sprsize)(int file, int nr, int *w, int *h);
};

extern fxcallsrec fxcalls;

// Puts every entry back to its neutral stand-in.
void resetfxcalls();
