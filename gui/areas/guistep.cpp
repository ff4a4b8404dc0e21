#include "gui/areas/guistep.h"

// Homes of the box toolkit's gui areas: no area exists yet, so the step
// chooses nothing and there is nothing to draw.
int gui(float, float, float, int, int, int) { return 0; }
void drawguiareas() {}
void drawpopup() {}
void setpopupsize(float) {}
int textbutton(int, float, float, float, float, float, float, float, const char *, ...) { return -1; }
void setborderimage(const char *) {}
