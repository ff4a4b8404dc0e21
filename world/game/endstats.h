// The end-of-game statistics: per turn, nine values for every nation and the
// history of every province, drawn by the score graphs and the history
// replay.
#pragma once

#include <cstdint>

constexpr int STATTURNS = 250;
constexpr int STATNATIONS = 500;
constexpr int STATVALUES = 9;
constexpr int STATLANDS = 1990;

struct endstatsrec {
    int16_t turns;   // highest recorded turn index, -1 none
    int16_t natval[STATVALUES][STATTURNS][STATNATIONS];
    int16_t landval[3][STATTURNS][STATLANDS];
    uint8_t landbyte[2][STATTURNS][STATLANDS];
};

extern endstatsrec endstats;

// Empties the whole store (turn count -1).
void clearendstats();
// The last turn of nation b's statistics that nation a may see for that kind
// of graph (kind -1: any kind); -1 for nations below 5.
int graphturn(int a, int b, int kind);
