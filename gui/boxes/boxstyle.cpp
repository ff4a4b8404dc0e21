#include "gui/boxes/boxstyle.h"

// Homes of the box toolkit: no box exists, so there is nothing to keep,
// empty or lay out.
int choicebarstyle = 0;

void InitGUI(const char *) {}
void clearbox() {}
void relayoutboxes() {}
int overbox(float, float) { return 0; }
void setborderdefault(const char *) {}
void settooltipborder(const char *) {}
void settitletexture(const char *, int) {}
void settitleoffset(int) {}
void setborderslice(int, int, int, int) {}
void settooltipslice(int, int, int, int) {}
void clearsubborders() {}
void setboxbg(float, float, float, float) {}
void setboxtextcolor(float, float, float, float) {}
void setsubtextcolor1(float, float, float, float) {}
void setsubtextcolor2(float, float, float, float) {}
void settitlecolor(float, float, float, float) {}
