// The picture a player sees of a map drawn as a tga picture: ground that
// changed since the map was made painted with the map's own terrain
// textures (or whitened), cold provinces in their winter look, unexplored
// provinces covered with the unknown pattern and the known world faded out
// into them through the alpha channel.
#pragma once

#include <cstdint>

// Renders the plane's picture from the tga file at path: a new RGBA
// picture, top row first (free with myfree), with its size; null when the
// file cannot be loaded.
uint8_t *RenderMapTGA(int pnr, const char *path, int *w, int *h);
// One terrain pass over the picture being rendered (key -999 prepares).
void PutSpecificTGATerr(int pnr, int key);
void HideUnknownTGATerr(int pnr);
void FadeUnknownTerrTGA();
// The row jobs of the fade (map work types 9 and 10).
void fadeknown(int first, int last);
void fadetoalpha(int first, int last);
// Sets one pixel of the picture being rendered; nothing outside it.
void putrenderpix(int x, int y, int r, int g, int b, int a);
