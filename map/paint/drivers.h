// The phase drivers of a map picture: each prepares its phase and hands its
// rows to the map work threads in bands (or, with the work threads off,
// paints them itself), then waits for them. Also the dirt discs, the fading
// and hiding of unknown terrain, and the white marker dots.
#pragma once

// The base colour of the picture from heights, owners and terrain.
void Height2Col(int progress);
// Dirt circles on the land, then the ground noise.
void Dirtify(int progress);
// One dirt disc at (x, y) drawing from noise cursor slot (slot AND 63).
void dirtcircle(int slot, int x, int y, float radius, int variation, int winter);
// The province borders: top 0 before the decorations, top 1 after them.
void drawborders(int progress, int top);
// Frees the border marks.
void freebordhere();
// Fades the picture's alpha away from the known provinces.
void FadeUnknownTerr(int progress);
// Raises the fade values of the unknown pixels within the radius.
void fadedisc(int x, int y, float radius);
// Paints the unknown ground with the tiled unknown (or cave) picture.
void hideunknown(int progress, int pnr);
// A pure white pixel at each province marker of the generator's plane.
void drawcapitaldots();

// The band runs of the dirt circles: the bands of one wave never reach the
// same rows, whatever the dirt size. Exposed for tests: the list of waves,
// each a list of band numbers, for a picture of h rows.
struct dirtwaves {
    int nwaves = 0;
    int wavestart[4200];  // index into bands of each wave's first band
    int bands[4200];
    int nbands = 0;
};
void plandirtwaves(int h, float maxradius, int vwrap, dirtwaves *out);
