// A nation's turn file: the world as that nation may see it after a host
// step, followed by the battle replays it took part in.
#pragma once

#include <cstdio>

// Stream offset where the replays of the last turn file read begin; -1
// before any turn file was read.
extern long trnvcrstart;

// Most replays appended to one turn file.
constexpr int MAXTRNVCR = 999;

// 1 when the nation may see the unit in its turn file: its own living units,
// living immobile units, hall-of-fame commanders, and units marked as shown
// to all.
int unitintrn(int nation, int unr);
// 1 when a turn message reaches the nation (to it, to everybody, or to its
// team).
int msgfornation(int nation, int m);

// Writes the body and appends the nation's replays from the temporary
// folder; nothing for a nation out of the game.
void putturndata(int nation, FILE *f);
// Reads the body into the reset world and remembers where the replays
// begin.
void getturndata(int nation, FILE *f);
