// Nations vanquished, and the end of the game.
#pragma once

// "Losers": nations without a province or without dominion fall; the
// winner is decided by the victory condition and everyone is told.
void losers();
// Throne value of the province: its thrones' levels.
int landthronevalue(int lnr);
