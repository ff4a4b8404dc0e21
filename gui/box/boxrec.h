// The shown boxes: a stack of 5 records, box 0 the screen's own box and the
// later ones dialogs shown over it. A record keeps what must outlive the
// per-frame re-layout: the box's item range, its width, where it stands,
// its measured height and its scroll state. The gui step and the drawing
// read box 0's rectangle, knob and track from here. Main thread only.
#pragma once

constexpr int MAXBOXES = 5;
constexpr float KNOB_NONE = -999;  // the box has not made a scroll bar yet

struct boxrec {
    char title[64];      // the title when the box was opened
    int first, last;     // its items
    float titlecol[4];
    float reqx, reqy;    // the position asked for, codes included
    float left;          // the content's left edge
    float bottom;        // the visible part's bottom edge
    float w;             // the content width
    float vish;          // the visible height
    float totalh;        // height of all its items; 0 until measured
    float knob;          // y of the scroll-bar knob, KNOB_NONE before the first bar
    float track;         // the knob track's length
    float top;           // the top edge; the track's top once the box has a bar
    int scroll;          // scroll position, 0 the top of the content shown
    int mark;            // the last item of the fixed head, -1 none
    // What the box was shown with, so each frame lays it out the same way.
    int modalid;         // a click beside it answers this, 0 none
    int spacing;         // 0: lines advance by the item height alone
    float maxh;          // taller boxes scroll
};

extern boxrec boxes[MAXBOXES];
extern int boxhigh;  // highest record in use, -1 none

// Opens the next record with the title: its index, or -1 when all are open.
int pushboxrec(const char *title);
// 1 while a box is on the screen.
int boxshown();
// Puts box 0's knob where the scroll position of the knob area says; a
// range of length 0 or less keeps it at the track's top.
void placeknob(int slot);
