// Global enchantments acting on a running battle: storms of blasts on random
// squares, field-wide heat or cold, disease among the wounded, rage,
// illusions, scavengers and swarms.
#pragma once

#include <cstdint>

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
