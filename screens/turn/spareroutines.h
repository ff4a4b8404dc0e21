// Small routines kept ready for the turn screen and the province screens
// that nothing calls yet: forgetting the undo of order resets, a shaded
// heading, putting a province's recruitment back as it was saved, the cap
// on bought province defence, the direction of a vector, and the list of
// units waiting off the map.
#pragma once

// Forgets the order resets kept for undoing (the history's top becomes -1).
void forgetreapply();
// A heading line centred on a shaded band of the width in the box being
// built.
void headingband(float width, const char *text);
// Puts the province's two recruitment queues and its six recruitment values
// back from their saved copies, and charges the nation holding its fort
// every queued entry again (the units' amounts counted as positive).
// Nothing for a province outside the map.
void restorelandlists(int lnr);
// The highest province defence, in per cent, the nation may have in the
// province: 100 where a nation that raises only undead defenders holds a
// fort, else at most the province's people; such a nation never below 1.
int provdefcap(int nation, int lnr);
// The direction of the vector (dx, dy) in whole degrees, 0 .. 359 counted
// from the x axis towards the y axis; 0 for no vector.
int angledeg(int dx, int dy);
// "Partial Units Available": every unit waiting off the map (place -20),
// of the nation and with the home value given (-1 any), each opening its
// statistics; returns on "Exit". A unit without monster type ends the
// program ("bpu: bad m").
void bpu(int nation, int home);
