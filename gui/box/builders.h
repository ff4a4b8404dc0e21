// The structural items of a box and its box-wide settings: separator
// lines, tabs, gaps and spaces, alignment, the scroll mark, help texts on
// items, rectangles and bars, custom-draw items, colour bands, head bars,
// clips, overlays, font style and spacing switches; the width, wrap, height
// and text-size settings; and showing the box. Item builders answer the new
// item's index or -1 when the item table is full. Main thread only.
#pragma once

#include "gui/box/text.h"

using drawfn = void (*)(float x, float y, float w, float h, int value);
using postfn = void (*)(float x, float y, int value);

constexpr int MAXPOSTCALLBACKS = 10;

struct postcallback {
    postfn fn;
    float x, y;
    int value;
};
extern postcallback postcallbacks[MAXPOSTCALLBACKS];
extern int postcallbackcount;

int boxline();
int boxtab(float x);
int boxvspace(float height);
int boxgap(float width);
// A control item (alignment 8 left, 9 centred, 49 right, or any type):
// answers the highest item index.
int boxcontrol(int type);
// Items after the newest one scroll; those up to it stay put.
void boxmark();
void boxitemflags(int flags);
// A help text on the newest item that is not a tab or an overlay: its
// slot, or -1 for an empty box or a full table.
int boxtooltip(const char *fmt, ...) VRN_FMT(1, 2);
int boxtooltipsize(float width, float height, const char *fmt, ...) VRN_FMT(3, 4);
int boxtooltipstr(const char *text);
int boxrect(int id, float width, float r, float g, float b, float a);
int boxrect2(int id, float r, float g, float b, float a);
int boxrectlow(int id, float width, float r, float g, float b, float a);
int boxprogress(int id, float width, float fraction, float r, float g, float b, float a);
int boxprogress2(int id, float width, float fraction, float r, float g, float b, float a);
int boxbar30(int id, float width, float value, float r, float g, float b, float a);
int boxcallback(int id, int value, drawfn fn);
int boxcallback2(int id, float width, int value, drawfn fn);
// Makes item slot (from a builder) h tall: a callback drawn taller than a
// line of text. Nothing for a slot not in use.
void setitemheight(int slot, float h);
// The height of item slot, 0 for a slot not in use.
float itemheight(int slot);
int boxcallback3(float width, int value, drawfn fn);
// Called after the layout of the next showbox: its slot, -1 when all 10 are taken.
int boxpostcallback(float x, float y, int value, postfn fn);
// Colour bands: alpha above 0 opens (or takes over) a band, 0 closes it.
// Both answer 100 (the item type), or -1 when the table is full.
int boxband(int id, float r, float g, float b, float a);
int boxband2(int id, float r, float g, float b, float a, float from, float width);
// Head bars behind the next item: the bar's index, -1 for an invisible style.
int boxheadbar(int style, int width);
int boxheadbar2(int style, int width);
int boxclip();
int boxunclip();
int boxoverlay();
int boxoverlay2(float fraction);
int boxoverlayend();
int boxfontstyle(int style);
int boxspacing(int on);
// The content width from..to of the width the layout starts with: 102.
int boxwidthpart(float from, float to);
// Continue at the top of the box (a second column).
int boxtotop();

void setboxwidth(float width);
void setwrapwidth(float width);
void setboxwidthwrap(float width);
void setboxmaxh(float height);
// Text size := base text size x factor; a factor outside 0 .. 100 is fatal.
void SBS(float factor);
void settextsize(float size);
float boxtextsize();
void setnewlinemode(int on);
void setitemgrey(float level);
void boxstarttimer();
// The start tick of the boxes' appear animation while it runs, else 0.
int boxfadestart();
void setboxanim(int on);
void boxstoptimer();
void setboxmodalid(int id);
void setboxcloseid(int id);
// Drops the newest n items (item 0 always stays).
void boxdropitems(int n);

// Lays out the items added since the last showbox as a new box at (x, y):
// -1 centred, -2 at the mouse, below -2 from the right (bottom) edge.
void showbox(float x, float y);
void showboxnoframe(float x, float y);
