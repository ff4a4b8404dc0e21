// The box toolkit as the GL start-up and the frame loop call it: the GUI's
// start, the box style (borders, title plate, colours), starting a new box,
// laying the shown boxes out again each frame, and whether a point lies over
// the screen's own box. The toolkit itself comes later; until then there is
// no box and these keep nothing.
#pragma once

void InitGUI(const char *folder);
// Starts a new box: empties the items, gui areas, tooltips and shortcuts.
void clearbox();
// Lays every shown box out again into fresh gui areas.
void relayoutboxes();
// 1 when (x, y) lies over box 0 of the shown stack (with its margin).
int overbox(float x, float y);

void setborderdefault(const char *name);
void settooltipborder(const char *name);
void settitletexture(const char *name, int offset);
void settitleoffset(int offset);
void setborderslice(int a, int b, int c, int d);
void settooltipslice(int a, int b, int c, int d);
void clearsubborders();
// Colours; a negative component keeps its value.
void setboxbg(float r, float g, float b, float a);
void setboxtextcolor(float r, float g, float b, float a);
void setsubtextcolor1(float r, float g, float b, float a);
void setsubtextcolor2(float r, float g, float b, float a);
void settitlecolor(float r, float g, float b, float a);
// How the choice bars measure their texts.
extern int choicebarstyle;
