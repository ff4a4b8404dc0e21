// The tip of the turn shown while a new turn is made.
#pragma once

// A tip drawn from the cosmetic generator (never the game's own, so the
// game's numbers are the same whether or not a tip is shown), cut to n - 1
// characters.
void randomtip(char *buf, int n);
