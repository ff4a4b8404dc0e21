// The control items of a box: toggles bound to an integer, option items and
// option lines with a colour swatch or a sprite, number sliders bound to an
// integer or a float, one-line input fields with a label, a multi-line
// input area, and choice bars of two to five tabs. The builders bind the
// values; the gui step flips, drags and edits them. Each answers the index
// of the item it made last (an option line: its label's), or -1 when the
// item table is full. Labels are cut at 999 characters (options 998).
// Main thread only.
#pragma once

#define VRN_CFMT(a, b) __attribute__((format(printf, a, b)))

// A toggle: id 0 flips by itself without ending the wait (-4); id -3 is
// shown disabled (-2, half alpha).
int boxtoggle(int id, int *value, const char *fmt, ...) VRN_CFMT(3, 4);
// The same; a colour component other than -1 replaces the item's.
int boxtogglecol(int id, int *value, float r, float g, float b, float a, const char *fmt, ...) VRN_CFMT(7, 8);
int boxcheck(int id, int marked, const char *fmt, ...) VRN_CFMT(3, 4);
int boxcheck2(int id, int marked, int disabled, const char *fmt, ...) VRN_CFMT(4, 5);
// A left-aligned line: a colour square (a sprite), a gap and the label, the
// label dimmed when on is 0.
int boxswatchline(int id, int on, float r, float g, float b, float a, const char *fmt, ...) VRN_CFMT(7, 8);
int boxspriteline(int id, int on, int file, int nr, const char *fmt, ...) VRN_CFMT(5, 6);
// A number slider of the width over min .. max in steps, shown scaled to
// the display maximum; id 0 carries -1.
int boxnumitem(int id, float width, int min, int max, int step, int *value, float r, float g, float b, float a,
               int style, int dispmax);
int boxnumitem2(float width, int min, int max, int step, int *value, float r, float g, float b, float a, int style);
int boxnumitem3(float width, int min, int max, int ignored, float *value, float r, float g, float b, float a,
                int style);
// A one-line input field on buf (at most maxlen characters) with its label:
// labelmode -1 puts the label at its own width, -2 is the masked field,
// any other value is the label column's width. Enter in the field answers
// enterid (0 none).
int boxinput(char *buf, int maxlen, int enterid, int labelmode, const char *fmt, ...) VRN_CFMT(5, 6);
// A multi-line input area; enterid 0 lets Enter break the line.
int boxinputarea(int enterid, char *buf, int maxlen);
// Choice bars: labels side by side across the width, the selected one
// (-1 none) on a tab image; a click on label i answers id + i.
int boxchoice2(int id, float width, int selected, const char *l1, const char *l2);
int boxchoice3(int id, float width, int selected, const char *l1, const char *l2, const char *l3);
int boxchoice4(int id, float width, int selected, const char *l1, const char *l2, const char *l3, const char *l4);
int boxchoice5(int id, float width, int selected, const char *l1, const char *l2, const char *l3, const char *l4,
               const char *l5);
