// The turn screen: where a human player spends a month on the world map.
#pragma once

// Runs the turn screen of nation `nation` until the end of the turn is
// accepted or the options menu asks to leave (the caller reads the options
// menu's result code to tell the two apart). `firstprov` is the province
// shown first, `replays` the number of battle replays in the turn file,
// `openmsgs` 1 opens the message list at the first frame. The game number
// and the turn key are handed on to the options menu. Everything the player
// does goes straight into the world tables.
void viewland(int firstprov, int nation, int replays, const char *gamename, int turnnbr, int gamenbr,
              int openmsgs, unsigned turnkey);

// The turn screen opened for the nation as viewland opens it, and one frame
// of it built (map, bar, panel and tokens as gui areas) without waiting for
// the player: what the pictures and the frame benchmarks draw.
void turnscreenopen(int firstprov, int nation, int turnnbr);
void turnscreenframe();
