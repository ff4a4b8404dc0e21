/*
 * Storage for the shared log mark, which starts empty at -1.
 */
#include "events/evtstate.h"

int highesteventlog = -1;
