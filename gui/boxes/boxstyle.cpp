#include "gui/boxes/boxstyle.h"

#include "gui/areas/areas.h"
#include "gui/areas/keys.h"

// Homes of the box toolkit: no box exists, so there is nothing to keep or
// lay out; a new box empties the gui areas, the help texts and the
// shortcuts.
int choicebarstyle = 0;

void InitGUI(const char *) {}
void clearbox()
{
    clearareas();
    cleartooltips();
    clearshortcuts();
    guistep.hoverarea = -1;
    guistep.knob = -1;
    tooltiprefresh = 1;
    inputarea = -1;
    inputcursor = 0;
    scrollarea = -1;
}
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
