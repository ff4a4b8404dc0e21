// The scores page of a game (--scoredump): "scores.html" in the game's
// folder after every host step, a table of every nation in the game for
// each score category of the turn.
#pragma once

// Writes "scores.html" into the game's folder gamedir for the turn's row
// of the score list (turns past the last row share it). Answers 1, or 0
// when the file cannot be created (logged "Failed to create %s"; the step
// goes on).
int writescorespage(const char *gamedir, const char *gname, int turn);
