// The nation's laboratory's items, forging new ones, the chronicle of a
// province, and the commander picker these screens share.
#pragma once

// The laboratory's items (province -1: picking a slot); -1 when left,
// else the slot picked.
int viewmit(int nation, int lnr, int unr);
// The chronicle of the province's deeds.
void viewchronicle(int nation, int lnr);
// The forging screen: the items the commander may forge (flags 1: monthly
// forging; 2 and 4 browsing, 2 with the classes above 4; 8 national
// items); it may set his forging order. itemclass -1 lists every class.
void forge(int nation, int lnr, int cnr, int flags, int itemclass);
// The nation's gem stock as one line of counts (nothing for a bad nation).
void drawnationgems(int nation);
// The nation's commanders in the province, but the one left out: the one
// chosen, -1 when none is or the box is left.
int pickcommander(const char *title, int nation, int lnr, int exclude);

// Moves the laboratory's item of slot a to slot b, or swaps the two: 1
// done, 0 for a bad slot.
int swaplabslots(int nation, int a, int b);
// Which items the forging screen lists for the commander, by the rules of
// the screen's filters: 1 shown, 0 hidden. g is what canforge answered.
int forgeshown(int g, int showall, int yearning);
