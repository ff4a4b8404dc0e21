// Item pictures: labelled sprite values of the item table.
#pragma once

// Once per process, and never in text-only mode: turns every item sprite of
// the form label * 1000 + offset into a plain sprite number of the item
// sprite file. A label above 49 stops the program ("bad label, item %s (%d)"),
// a number past the sprite space too ("bad sprnbr, item %s (%d) %d,%d,%d").
void itemsprlabels();
// 1 once the item sprites were converted.
int itemsprsdone();
