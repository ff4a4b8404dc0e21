// The era of a new game, asked when the command line gave none.
#pragma once

#include <cstdio>

// 1 early, 2 middle or 3 late ages; 0 when the creator cancelled. Flag 1
// greys out eras that have no playable nation (on the screen only). In
// text-only mode the question goes to standard output and the answer comes
// from standard input.
int chooseera(int flag);
// The window's "Select Era" screen, hung by the screens at start; null: no
// window (the middle ages are taken).
extern int (*chooseeradoor)(int flag);
// The text-only question on the given streams: prints "Choose era (1-3): ",
// reads a number; 1..3 is answered as it is, anything else (end of input
// too) is 0.
int chooseeratext(FILE *in, FILE *out);
