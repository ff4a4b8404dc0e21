// Moving a unit into a commander's squads, the order rule behind the army
// screen.
#pragma once

// Moves the unit into one of the commander's squads (squad -1: a new one in
// a free slot); 1 on success, -2 when he can lead no more, 0 or -1 when
// this unit cannot join.
int transferunit(int unr, int cnr, int squad, int keep);
