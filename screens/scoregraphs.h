// The score graphs' statistics and who may see them.
#pragma once

// Records the turn's values of every nation and province for the graphs.
void updatescoregraphs(int turn);
// Decides which nations may see which nations' graphs.
void updategraphknowers();
// Writes the score pages of the game for the turn.
void writescores(const char *gname, int turn);
