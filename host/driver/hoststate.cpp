/*
 * Gives the host step's shared state its values before any step.
 */
#include "host/driver/hoststate.h"

char hostinggame[32];
int hostrunning = 0;
int16_t hostcount = 0;
int32_t worldkey = 0;
int32_t worldgamenumber = 0;
int16_t ordersmerged[HOSTNATIONS];
int32_t gamevictory = -1;
