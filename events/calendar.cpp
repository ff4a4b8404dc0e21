/*
 * Holds the calendar's two parallel arrays and zeroes them together.
 */
#include "events/calendar.h"

#include <cstring>

int32_t gecevt[GECTURNS];
int32_t geclnr[GECTURNS];

void cleargec()
{
    memset(gecevt, 0, sizeof gecevt);
    memset(geclnr, 0, sizeof geclnr);
}
