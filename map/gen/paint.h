// The painting of a generated map's picture: base colours, dirt, terrain,
// mountains, borders, decorations, lit edges and marker dots. These are the
// phase drivers the generator and a recipe's redraw call; until the map
// painting lands they give the picture one plain opaque colour per pixel
// (land or water), so that no province loses a pixel to the faded edges.
#pragma once

void Height2Col(int progress);
void Dirtify(int progress);
void DrawAllTerrains(int progress);
void drawterrain(int lnr);
void DrawMountains(int progress);
void drawborders(int progress, int top);
void bubbletrees(int progress);
void DrawForReal();
void IlluminateMapEdges(int width, int progress, int edgex, int edgey);
void drawcapitaldots();
void drawbridges(int progress);
// The decoration pool and the border buffer of the painting.
void initrmtrees();
void freermtrees();
void freebordhere();
