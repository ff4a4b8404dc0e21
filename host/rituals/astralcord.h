// A scrying mage's astral cord, found and severed by a hostile mage in the
// province he reaches into.
#pragma once

// For every living commander in the province outside the scrying
// commander's team, in number order: with 40 percent per Astral level the
// cord is severed, the scryer goes feeble-minded, his nation is told (in
// message m, or a new message about him when m is -1) and the finder's
// nation gets the report. 1 when severed, else 0.
int severastralcord(int cnr, int lnr, int m);
