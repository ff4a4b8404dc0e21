// The host step's own state: which game is being hosted, the world's turn
// key, whose orders were merged and whether the game has a winner. None of
// it is saved with the world.
#pragma once

#include <cstdint>

constexpr int HOSTNATIONS = 500;

extern char hostinggame[32];        // the game being hosted, "" between steps
extern int hostrunning;             // 1 from the start of a step to its end
extern int16_t hostcount;           // host steps begun in this run
extern int32_t worldkey;            // turn key of the world loaded
extern int32_t worldgamenumber;     // game number of the world loaded
extern int16_t ordersmerged[HOSTNATIONS];
extern int32_t gamevictory;         // the winning nation, -1 none
