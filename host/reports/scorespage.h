// The scores page of a game (--scoredump): "scores.html" in the game's
// folder after every host step, a table of every nation in the game for
// each score category of the turn.
#pragma once

// Writes "scores.html" into the game's folder gamedir for the turn's row
// of the score list (turns past the last row share it). Answers 1, or 0
// when the file cannot be created or written whole (logged "Failed to
// create %s"; the step goes on, and a page written before stays whole).
int writescorespage(const char *gamedir, const char *gname, int turn);
// The host step's scores page of the game under the save folder; 0 (logged)
// for a name that may not be a game's folder, which then never becomes a
// path.
int writescores(const char *gname, int turn);
