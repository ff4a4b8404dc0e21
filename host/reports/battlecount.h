// Battle counts of the turn's score: each side's units and kills by monster
// type, written into the battle's replays for the turn screens.
#pragma once

#include <cstdio>

// Adds a side's units and kills by monster type into the battle-count table.
void battlecount(int nation, int lnr, int column, int kind, int kind2);
// Writes the battle-count block of a replay after its checksums.
void putbattlecounts(FILE *f);
