// The overlay: a second, see-through picture over a plane's map picture
// that colours provinces by the map mode: the viewing nation's dominion, or
// every province in its owner's colour at a turn of the history replay.
// Painted in bands of rows by the map work threads, once per mode, nation
// and turn.
#pragma once

constexpr int overlay_none = 0;
constexpr int overlay_dominion = 1;
constexpr int overlay_history = 11;

extern int overlaymode;

// The owner of a province at a turn of the score history; the history
// replay installs its table. The default answers the province's owner now.
using historyownerfn = int (*)(int turn, int lnr);
extern historyownerfn historyowner;

// Makes the active plane's overlay match overlaymode, the nation and the
// turn (-1 the current turn); drop also deletes the overlay's texture.
void updatemapoverlay(int nation, int turn, int drop);
// The overlay keeps a mark per block of OVBLOCK x OVBLOCK pixels that its
// painting changed since its texture last took it in.
constexpr int OVBLOCK = 64;
// 1 when block (bx, by) of plane p's overlay changed since the marks were
// last cleared; 0 outside the overlay.
int overlayblockchanged(int p, int bx, int by);
// Forgets the changes of plane p's overlay (-1 every plane).
void clearoverlaychanges(int p);
// Paints rows first..last of plane p's overlay for the turn (the map work
// threads' job 11).
void paintoverlay(int p, int first, int last, int turn);
