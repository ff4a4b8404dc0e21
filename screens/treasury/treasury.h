// The nation's research, its laboratory's items and its chronicle.
#pragma once

// The research screen; returns when it is left.
void viewresearch(int nation);
// The laboratory's items (province -1: picking a slot); -1 when left,
// else the slot picked.
int viewmit(int nation, int lnr, int unr);
// The chronicle of the province's and the nation's deeds.
void viewchronicle(int nation, int lnr);
// The forging screen: the items the commander may forge (flags 1: monthly
// forging); it may set his forging order.
void forge(int nation, int lnr, int cnr, int flags, int itemclass);
