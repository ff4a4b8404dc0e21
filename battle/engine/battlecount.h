// The battle counts of a replay: per side, the units and commanders of
// each monster type that took part and what they killed. The battle set-up
// fills the even slots, the aftermath the odd ones (with kills); every
// replay carries the block, and the battle report reads it back.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int BCSLOTS = 6;
constexpr int BCTYPES = 20000;
constexpr int BCVERSION = 100;
constexpr int BCCHECK = 556;

struct bccounts {
    int16_t units;
    int16_t coms;
    int16_t mountlessunits;
    int16_t mountlesscoms;
    int32_t unitkills;
    int32_t comkills;
};

// What the battle set-up and aftermath counted (the writer's tables).
extern bccounts batcounts[BCSLOTS][BCTYPES];
// What the last read of a block found (the reader's tables).
extern bccounts readcounts[BCSLOTS][BCTYPES];

// Fills one slot with the nation's units whose battle-side byte is side or
// side2 (-1 none); the province is not used.
void battlecount(int nation, int lnr, int slot, int side, int side2);
// Writes the battle-count block into a replay stream.
void writebattlecounts(FILE *f);
// The replay's block (older name of the writer).
inline void putbattlecounts(FILE *f) { writebattlecounts(f); }
// Empties the writer's tables.
void clearbattlecounts();

// Reads the block of the nation's replay with that seed in the nation's
// turn file of the game (a turn file that was read, so its replays are
// located) into readcounts: 1 when found; 0, with empty tables and a log
// line, when the file or the replay is missing or damaged.
int getbattlecount(int nation, const char *gname, int seed);
// Finds the next block in the stream by its marker and reads it into
// readcounts: 1 when a block was found (one of an older version leaves the
// tables empty), 0 when the stream has none or a damaged one (logged).
int getbattlecountfromvcr(FILE *f);
// Prints one side's counts to standard output (a debug aid of battles).
void dumpbattlecount(int side);

// Sets the battle checksum table to 0 (remote-attack battles, before
// fighting).
void clearbatchecksums();
