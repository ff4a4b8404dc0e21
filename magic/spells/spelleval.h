// The battle AI's value of casting a spell now, and the square to aim at.
#pragma once

// The value of commander cnr casting spell snr now (1 or more), or 0 or a
// negative refusal; *tx, *ty get the target square.
int evalspell(int cnr, int snr, int itemspell, int round, int gemsallowed, int *tx, int *ty);
