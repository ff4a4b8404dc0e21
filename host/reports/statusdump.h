// "statusdump.txt" in the game's folder (--statusdump): the nations in play
// with their team, controller and state, for outside tools that follow a
// game without reading it.
#pragma once

#include <cstdint>

// Writes the dump for the turn (-1 before the game has started) when it
// changed; status (may be null) holds one state per nation 0..499.
void createstatusdump(const char *gname, int turnnbr, const int16_t *status);
// Forgets what was last written (a new run).
void resetstatusdump();
