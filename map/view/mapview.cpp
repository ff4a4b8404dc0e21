#include "map/view/mapview.h"

// Homes of the world map's view: no map is loaded, so nothing is drawn and
// the view never moves.
mapviewrec mapviewstate = {0, 0, 1, 0, 0};

void setmapview(float, float, float, float) {}
void createoverlaytex(float, float, float, float, float) {}
int mapcovers(float, float, float) { return 0; }
void drawmaplabels() {}
void animmaplabels(float) {}
void maptimer(int) {}
int mapmotion(float, int) { return 0; }
int mapkeyscroll(float) { return 0; }
