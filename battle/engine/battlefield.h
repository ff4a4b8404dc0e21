// The state of the battle being fought: the field with the units standing on
// each square, clouds and per-square timers, the checksums a replay is
// compared with, and the battle's place, time, light and weather. The battle
// engine owns the meaning; the world reset clears the block as a whole.
#pragma once

#include <cstdint>

constexpr int BFMAX = 250;          // the field is at most 250 x 250 squares
constexpr int BFSQUNITS = 10;       // units on one square
constexpr int BATCHECKSUMS = 1000;

struct battlefieldrec {
    int32_t width;
    int32_t height;
    int32_t bfsquare[BFMAX][BFMAX][BFSQUNITS];  // unit numbers, -1 ends early
    uint8_t bfterrain[BFMAX][BFMAX];   // terrain flags of a square
    int16_t bfcloud[BFMAX][BFMAX];
    int16_t bftimer[BFMAX][BFMAX];
    int32_t batchecksum[BATCHECKSUMS];  // filled from the first entry, 0 unused
    int32_t battleprovince;  // above 0 while a battle is in progress
    int32_t speclnr;         // the battle's special place
    int32_t battletime;      // dusk from 100, night from 150
    int32_t battlelight;     // above 0 = light
    int16_t battleweather[2];  // rain or snow while either is non-zero
    int16_t nofly;           // the battle map forbids flying
};

extern battlefieldrec battlefield;

// Counters of the battle code that every world reset empties.
extern int highestbatunit;   // highest battle-only unit slot, -1 none
extern int highestbatspell;  // highest lingering battle spell, -1 none
extern int nvcr;             // battle replays written since the reset
extern uint8_t batrunning;   // a battle is being resolved
