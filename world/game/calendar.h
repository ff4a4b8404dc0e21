// The calendar of global events planned for coming turns: at most one event
// per turn 0..999.
#pragma once

#include <cstdint>

constexpr int GECTURNS = 1000;

extern int32_t gecevt[GECTURNS];  // event planned for the turn, 0 none
extern int32_t geclnr[GECTURNS];  // its province

// Empties the calendar.
void cleargec();

// The value of the first effect with that key of the global event now in
// force (the calendar's event of the previous turn), else def.
int ggea(int key, int def);
