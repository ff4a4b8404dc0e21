// The Random Map Creator: the screen on which a player sets the numbers of
// a random map and sees it drawn behind the box, the bunch of maps made at
// once in copies of the program, and the small paint tool of the blueprint
// that lays out land and sea.
#pragma once

#include <cstdint>

// The screen, until Exit.
void RMC();

// Makes a bunch of maps with the same settings in background copies of the
// program (one each, at most one per processor at a time), shows their
// previews as they finish and saves the one chosen; leaving stops the rest.
void CreateRandomMapBunch(int width, int height, int provinces, int rugedness, float seapart, float mountpart,
                          int progress, int rivers, int hwrap, int vwrap, int hills, float seasize);

// Paints land and sea into the RGBA blueprint (top row first) in place,
// until Ok; nothing without pixels or with a size below 1.
void editblueprint(uint8_t *pixels, int w, int h);
