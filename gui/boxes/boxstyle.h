// The box toolkit as the GL start-up and the frame loop call it: the GUI's
// start, the box style (the names of the frame, title plate, sub-box,
// tooltip and bar textures, the frame's nine-slice insets and the colours
// of backgrounds, texts and titles), starting a new box, laying the shown
// boxes out again each frame, and whether a point lies over the screen's
// own box.
#pragma once

constexpr int STYLENAMELEN = 2500;

struct boxstylerec {
    char frame[STYLENAMELEN];          // the box frame texture; empty: plain frames
    char framedefault[STYLENAMELEN];
    char tooltipframe[STYLENAMELEN];
    char title[STYLENAMELEN];
    char sub[11][STYLENAMELEN];        // sub-box textures by style (1, 2, 3, 5, 9, 10)
    char bar[STYLENAMELEN], sbar[STYLENAMELEN], bardark[STYLENAMELEN], hbar[STYLENAMELEN];
    float slice[4];                    // frame insets and far edges, texture coordinates
    float tipslice[4];
    float plateoffset, titleoffset;
    float bg[4];
    float text[4], textdefault[4];
    float subtext1[4], subtext2[4];
    float titledefault[4];
    float title4[4];                   // the title colour now
    float savedtext[4], savedtextdefault[4];
};
extern boxstylerec boxstyle;

// Starting a box, laying it out and whether a point lies over it.
#include "gui/layout/layout.h"

// Texture names (cut to 2499 characters).
void setborderimage(const char *name);
void setborderdefault(const char *name);
void settooltipborder(const char *name);
void setsubborder1(const char *name);
void setsubborder2(const char *name);
void setbarimage(const char *name);
void setsbarimage(const char *name);
void setbardarkimage(const char *name);
void sethbarimage(const char *name);
void settitletexture(const char *name, int offset);
void settitleoffset(int offset);
// In texture pixels of a 512-pixel texture.
void setborderslice(int a, int b, int c, int d);
void settooltipslice(int a, int b, int c, int d);
// Every named sub-box style falls back to its plain colour.
void clearsubborders();
// Colours; a negative component keeps its value. The text colour is set in
// both the current and the default colour.
void setboxbg(float r, float g, float b, float a);
void setboxtextcolor(float r, float g, float b, float a);
void setsubtextcolor1(float r, float g, float b, float a);
void setsubtextcolor2(float r, float g, float b, float a);
void settitlecolor(float r, float g, float b, float a);
// Saves and restores the current and the default text colour (one level).
void pushtextcolor();
void poptextcolor();
// Puts every style value back as the program starts with it.
void resetboxstyle();
// How the choice bars measure their texts.
extern int choicebarstyle;
