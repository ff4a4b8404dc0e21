// Debug views of a unit: the full dump to the log, the statistics screen,
// and a monster type's statistics box.
#pragma once

// Writes the unit and every commander whose master it is to the log.
void dumpunit(int unr);
// The unit statistics screen (in text mode: the dump).
void ustatbox(int unr);
// The statistics box of a monster type.
void showmonstats(int mnr, int a, int b);
// What a fatal unit check shows of the broken unit before the end: the dump,
// the message box and (with a window) the statistics screen.
void brokenunitviews(int unr, const char *msg);
