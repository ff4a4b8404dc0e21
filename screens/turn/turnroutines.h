// Small routines of the turn loop and the turn screen: a line of the nation
// list, the army number of the selection, grouping commanders alike into
// one army, centring the map, and stepping through a nation's commanders.
#pragma once

// The nation's flag among the flag sprites, -1 when it has none (past the
// flags of the sprite file and given none by a mod, or no sprites loaded).
int nationflag(int nation);
// The sprite size that draws flag sprite nr with its longer side `units`
// long at the current text size: a flag drawn at its own pixel size is
// several lines tall and covers what stands beside it.
int flagfit(int nr, float units);
// The nation's flag as a box item with the code, as tall as a line of text,
// and a gap after it; a plain patch of the same place when it has none. The caller keeps the line
// open (newline mode off) for the name that follows. A tip (null none)
// goes on the flag itself, not on the gap after it.
void boxnationflag(int code, int nation, const char *tip = nullptr);
// One line of the turn loop's nation list: the flag (code 1000 + nation), a
// marker when marked, and the name, with " (2h: %d)" when number is 0 or
// more.
void nationlistline(int nation, int marked, int number);
// The army number of the first selected commander that has one, else 0.
int selarmynr();
// Empties the selection and makes one new army of the commanders of the
// commander's nation standing alive with him (riders of mount groups left
// out): mode 0 all of them, 1 those of his monster type, 2 those with his
// levels in every magic path. selectcom's answer for the last one added, -1
// when none was added.
int groupcomarmy(int cnr, int mode);
// Switches to the province's plane and centres the map on its marker.
void centremap(int lnr);
// The next (or previous) commander after (before) cnr, wrapping around the
// commander table, whose unit is alive and the nation's and, with a province
// of 0 or more, stands there; cnr itself when there is none.
int nextcom(int nation, int lnr, int cnr);
int prevcom(int nation, int lnr, int cnr);
