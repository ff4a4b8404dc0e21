// The map filters: which layers the turn screen's map draws, one word of
// bits a nation keeps with its game, chosen in the "Map Filters" dialog or
// flipped with Ctrl and a digit on the map.
#pragma once

// The "Map Filters" dialog of the nation. On leaving, the word is made
// again from the toggles alone (bits no toggle controls are cleared),
// becomes the live word of the turn screen and the nation's stored one,
// and the map's cached army sizes are worked out again.
void mapfilters(int nation);
// The dialog's toggles, one a layer.
constexpr int MAPFILTERROWS = 13;
// The toggles' states (MAPFILTERROWS of them) for a word: a toggle is on
// when the first of its bits is set.
void mapfilterstates(int word, int *on);
// The dialog's box for the states as one frame shows it.
void mapfiltersbox(int *on);
// The turn screen's Ctrl+1 .. Ctrl+9 (codes 51 .. 59) and Ctrl+0 (88) on
// the live word; the word is stored unless Tab is held, so a toggle made
// while Tab shows every layer lasts only that frame.
void togglefilter(int code);
