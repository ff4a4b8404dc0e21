// Battle positions that the army set-up allows: a commander and his squads
// stand within 12 squares of their line in either direction.
#pragma once

// Clamps the commander's own battle position and the offsets of the squad
// in the slot (0..4) into -12..12.
void enfpos(int cnr, int slot);
