// Item pictures: labelled sprite values of the item table.
#pragma once

// Once per process, and never in text-only mode: reads the labels of the
// item sprite file and turns every item sprite of the form label * 1000 +
// offset into a plain sprite number (applyitemlabels).
void itemsprites();
// 1 once the item sprites were converted.
int itemsprsdone();
// Rewrites every item row up to the end row whose sprite value is 1000 or
// more to labels[value / 1000] + value mod 1000, with `count` labels known
// (a label past them counts as sprite 0). A label above 49 stops the program
// ("bad label, item %s (%d)"), a number past the sprite space too ("bad
// sprnbr, item %s (%d) %d,%d,%d").
void applyitemlabels(const int *labels, int count);
// Draws the item's picture for the item box, centred above (x, y).
void itemsprcallback(int x, int y, int inr);
