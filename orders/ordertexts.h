// Texts that explain orders and dominion scales: why an order would achieve
// nothing, and what each scale of a dominion does to a province and to a
// pretender's design.
#pragma once

// 1 when order k of the commander would achieve nothing; buf (size) then
// holds the reason or stays empty. 0 with an empty buf otherwise.
int uselessorder(int cnr, int k, char *buf, int size);
// The effect line of scale s (0..5) at value v in the province for the
// nation; seen is the nation's dominion there (negative: hostile, which
// grants none of the scale's gains). Empty when the scale does nothing.
void scaleeffecttext(int nation, int lnr, int s, int v, int seen, char *buf, int size);
// The battle effects of a scale's value; answers buf.
char *scalebattletext(int unused, int s, int v, char *buf, int size);
// The summary of the nation's pretender design scales; answers how many
// effects were written. A null buffer or a size below 1 stops the program
// ("Bad BES").
int scalesummarytext(int nation, char *buf, int size);
