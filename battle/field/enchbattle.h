// Global enchantments acting on a running battle: storms of blasts on random
// squares, field-wide heat or cold, disease among the wounded, rage,
// illusions, scavengers and swarms.
#pragma once

#include <cstdint>

#include "world/battle/battlefield.h"
#include "runtime/rng.h"

// Applies the enchantments in slots start, start + 32, ... that lie on the
// battle's province or on the whole world.
void enchbattle(int start);
// Strikes every square with chance per mille (an empty one only when a
// further d100 is at least emptyskip); the result of the last blast.
int bfblast(int caster, int64_t damage, int chance, int emptyskip, int effect, uint64_t flags, int sprite,
            int count, int pen, int value);
// As bfblast, area 0, answering the largest result.
int bfblastall(int caster, int64_t damage, int chance, int emptyskip, int effect, uint64_t flags,
               int sprite, int count, int pen, int value);
// The same choice of squares, showing the spell's visual only; 1.
int bfvisuals(int caster, int spell, int chance, int emptyskip);

// The squares a field-wide storm visits, row by row: each with chance per
// mille, an empty one only when a further d100 is at least emptyskip.
template <typename F>
void bfchoose(int chance, int emptyskip, F &&strike)
{
    for (int y = 0; y < battlefield.height; y++)
        for (int x = 0; x < battlefield.width; x++) {
            if (rndn(1000) >= chance) continue;
            if (battlefield.unit[x][y][0] < 0 && rndn(100) < emptyskip) continue;
            strike(x, y);
        }
}
