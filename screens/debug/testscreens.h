// The developer's test screens: every sound sample to play, every nation's
// flag, every nation with its sacred type and pretender forms, the game
// pads' live readings, a magic site's terrain box, and a grid painted from a
// byte matrix. None of them changes game data.
#pragma once

#include <cstdint>

// Every sound sample up to the end of the table (the placeholders "xxx" and
// "..." left out); a click plays it, space stops every sound, Escape or
// Return leaves.
void soundtest();
// The flags of every nation up to the end row, 15 to a line, with a new
// line before nations 4, 20, 27, 59 and 82; "Exit" leaves.
void flagbrowser();
// Every nation up to the end row (empty rows left out): number and name,
// name and epithet, its sacred type and its flag, then the pretender forms
// it may choose grouped by starting dominion 4, 3, 2, 1. Clicking a
// creature opens its statistics box; Escape leaves.
void nationbrowser();
// "Joy Test": every opened game pad's number and name, its axes 0..5 and
// buttons 0..23, as the pad reports them, redrawn every frame. Escape
// leaves (the pad itself has no way to).
void joytest();
// The box of magic site snr: its name, its icon and its terrain words; a
// site above 3999 ends the program ("featbox: bad fnr").
void featlistbox(int snr);

constexpr int HEATSIDE = 256;
// The matrix heatgrid paints, cell [y][x].
extern uint8_t heatmatrix[HEATSIDE][HEATSIDE];
// A drawing callback: size x size one-pixel squares from heatmatrix, a
// cell of value v above 0 at brightness 0.5 + v x 0.005.
void heatgrid(float x, float y, float w, float h, int size);
// The brightness heatgrid gives a cell's value (0 for an empty cell).
float heatbrightness(int v);

// Every commander that has a unit, dumped to the log.
void dumpcoms();
