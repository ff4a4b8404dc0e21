// The words of a box: its title and its text items. A text builder formats
// its arguments (at most 4999 characters; titles 99, rows 999), wraps the
// result at a width into lines and adds one item per line. Each answers the
// index of the last item it made, or -1 when the item table is full or
// nothing was made. Colours are r, g, b, a; in the builders that say so a
// component of -1 keeps the current text colour's. Main thread only.
#pragma once

#define VRN_FMT(a, b) __attribute__((format(printf, a, b)))

// The title of the box being built (the frame shows it); a null format
// sets "<null>".
void boxtitle(const char *fmt, ...) VRN_FMT(1, 2);
void boxtitlestr(const char *text);
void boxtitlecol(float r, float g, float b, float a, const char *fmt, ...) VRN_FMT(5, 6);

// Text at the box's wrap width in the box font kind, then the one-shot
// colour on its last line.
int boxtext(int id, const char *fmt, ...) VRN_FMT(2, 3);
int boxtextstr(int id, const char *text);
// Sizes 1.125, 1.25 and 0.8 times the text size, plain font.
int boxtextbig(int id, const char *fmt, ...) VRN_FMT(2, 3);
int boxtexthuge(int id, const char *fmt, ...) VRN_FMT(2, 3);
int boxtextsmall(int id, const char *fmt, ...) VRN_FMT(2, 3);
// The fancy (1) and texty (2) fonts; the coloured forms take all four
// components as given.
int boxtextfancy(int id, const char *fmt, ...) VRN_FMT(2, 3);
int boxtextfancystr(int id, const char *text);
int boxtextfancycol(int id, float r, float g, float b, float a, const char *fmt, ...) VRN_FMT(6, 7);
int boxtextfancycolstr(int id, float r, float g, float b, float a, const char *text);
int boxtext_texty(int id, const char *fmt, ...) VRN_FMT(2, 3);
int boxtext_textycol(int id, float r, float g, float b, float a, const char *fmt, ...) VRN_FMT(6, 7);
// Wrapped at the given width instead of the box's.
int boxtextwidth(int id, float width, const char *text);
// In a colour (-1 keeps a component, then the green rule).
int boxtextaligned(int id, float r, float g, float b, float a, const char *fmt, ...) VRN_FMT(6, 7);
int boxtextcolstr(int id, float r, float g, float b, float a, const char *text);
// Dimmed (alpha 0.5); dimmed only when the id is 0.
int boxtextcent(int id, const char *fmt, ...) VRN_FMT(2, 3);
int boxtextdimif(int id, const char *fmt, ...) VRN_FMT(2, 3);
// Cut from its end until it fits the width (999 characters at most).
int boxtextcut(int id, float width, const char *fmt, ...) VRN_FMT(3, 4);
int boxtextcutstr(int id, float width, const char *text);
int boxtextcutcol(int id, float r, float g, float b, float a, float width, const char *fmt, ...) VRN_FMT(7, 8);
// Centred on the place where it stands.
int boxtextmid(int id, const char *fmt, ...) VRN_FMT(2, 3);
int boxtextmidstr(int id, int kind, const char *text);
// Ending at the place where it stands.
int boxtextbeforestr(int id, int kind, const char *text);
int boxtextbefore(int id, const char *fmt, ...) VRN_FMT(2, 3);
int boxtextbeforecol(int id, float r, float g, float b, float a, const char *fmt, ...) VRN_FMT(6, 7);
// Two or three rows in one line's height, one id each.
int boxrows(int id, int id2, const char *fmt, ...) VRN_FMT(3, 4);
int boxrowscol(int id, int id2, float r, float g, float b, float a, const char *fmt, ...) VRN_FMT(7, 8);
int boxrows3(int id, int id2, int id3, const char *fmt, ...) VRN_FMT(4, 5);
// The last line scaled in height and shifted by a fraction of it.
int boxtextscaledcol(int id, float r, float g, float b, float a, float scale, float offset, const char *fmt, ...)
    VRN_FMT(8, 9);
// The last line moved by (x, y) at the size; mode 1 makes it end at x.
int boxtextat(int id, int mode, float x, float y, float size, float r, float g, float b, float a, const char *fmt,
              ...) VRN_FMT(10, 11);
// Through the English fix-up first.
int boxtextfix(int id, const char *fmt, ...) VRN_FMT(2, 3);
// Text over a bar of the wrap width in the colour.
int boxtextbar(int id, float r, float g, float b, float a, const char *fmt, ...) VRN_FMT(6, 7);
// One text item of the given width and font kind, neither wrapped nor measured.
int boxtextitem(int id, float width, int kind, const char *text);
// The one-shot colour (for the next boxtext calls) and the box font kind.
void setboxcolor(int kind, float r, float g, float b, float a);
void resetboxcolor();
// The core: text wrapped at width W in font kind k, one item per line.
int boxtextcore(int id, float W, int k, const char *text);
