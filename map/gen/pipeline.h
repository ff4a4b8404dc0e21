// The random map generator: a handful of numbers (and optionally a
// blueprint of blue water and green land) made into a plane of provinces
// with neighbours, border kinds and terrain, its picture and its recipe.
#pragma once

#include <cstdint>

// Grid size of a requested map: below 1 gives 2048 x 1536; even; a
// wrapping side the nearest multiple of 512 (at least 512); then a multiple
// of 4, so that halving twice and doubling back keeps every row. A side
// below 50 stops the program ("maparea too small").
void rmgridsize(int *w, int *h, int hwrap, int vwrap);

void CreateRandomMap(const char *name, const char *folder, int width, int height, int provinces, float rugedness,
                     float seapart, float mountpart, int progress, int rivers, int hwrap, int vwrap, int hills,
                     float seasize, const uint8_t *bp, int bpw, int bph, int bpacc, int cave);
// Per-phase times of the last map, in milliseconds, for the benchmark: the
// wall clock, and the processor time of the whole process (every thread; on a
// loaded machine the wall clock also counts the time others had the cores).
struct rmphasetime {
    const char *name;
    int ms;
    int cpums;
};
constexpr int RMPHASES = 24;
extern rmphasetime rmphasetimes[RMPHASES];
extern int rmnphases;
