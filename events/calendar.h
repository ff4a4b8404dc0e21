// The calendar of global events planned for coming turns: at most one event
// per turn 0..999.
#pragma once

#include <cstdint>

constexpr int GECTURNS = 1000;

extern int32_t gecevt[GECTURNS];  // event planned for the turn, 0 none
extern int32_t geclnr[GECTURNS];  // its province

// Empties the calendar.
void cleargec();
