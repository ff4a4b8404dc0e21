// The results written when a game ends and the statistics of every turn.
#pragma once

// "endstats.txt" in the game's folder: the five best nations by provinces
// held, dominion and research. Rewritten, never appended.
void writeendstats(const char *gname);
// A nation's end score and its parts (provinces with its fort, dominion
// value, research total); 0 for a nation with no province.
int endscore(int nation, int *provs, int *dom, int *res);

// The statistics of the turn for the score graphs, and who may see whose
// graphs (the new-game pipeline's end-of-turn step).
void updateendstats(int turnnbr);
