// Debug views of a unit: the full dump to the log and what a fatal unit
// check shows. The statistics boxes live with the information screens; their
// header comes with this one for the screens that open them from here.
#pragma once

#include "screens/info/ustatbox.h"

// Writes the unit and every commander whose master it is to the log.
void dumpunit(int unr);
// What a fatal unit check shows of the broken unit before the end: the dump,
// the message box and (with a window) the statistics screen.
void brokenunitviews(int unr, const char *msg);
