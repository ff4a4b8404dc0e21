#include "map/gen/paint.h"

#include "map/gen/grid.h"
#include "map/gen/rmstate.h"

// Home of the picture's base colour: plain land and water, opaque.
void Height2Col(int progress)
{
    if (!rmimage || !rmh) return;
    for (int y = 0; y < rm.h; y++) {
        checkkillfile();
        rmprogress(progress, 100 * y / (rm.h > 0 ? rm.h : 1), "Putting in some color");
        for (int x = 0; x < rm.w; x++) {
            if (rmsea(x, y)) rmsetpixel(x, y, 25, 25, 155, 255);
            else rmsetpixel(x, y, 75, 125, 25, 255);
        }
    }
}

// Homes of the layers painted over the base colour: they leave it as it is.
void Dirtify(int) {}
void DrawAllTerrains(int) {}
void drawterrain(int) {}
void DrawMountains(int) {}
void drawborders(int, int) {}
void bubbletrees(int) {}
void DrawForReal() {}
void IlluminateMapEdges(int, int, int, int) {}
void drawcapitaldots() {}
void drawbridges(int) {}
void initrmtrees() {}
void freermtrees() {}
void freebordhere() {}
