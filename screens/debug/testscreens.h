// The developer's test screens: every sound sample to play, every nation's
// flag, a magic site's terrain box, and a grid painted from a byte matrix.
// None of them changes game data.
#pragma once

#include <cstdint>

// Every sound sample up to the end of the table (the placeholders "xxx" and
// "..." left out); a click plays it, space stops every sound, Escape or
// Return leaves.
void soundtest();
// The flags of every nation up to the end row, 15 to a line, with a new
// line before nations 4, 20, 27, 59 and 82; "Exit" leaves.
void flagbrowser();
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
