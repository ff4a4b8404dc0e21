// Scroll slots, drag saving and sub-boxes. A screen that rebuilds its box
// keeps its list's scroll state in a numbered slot (0 .. 99) and its knob
// drag across its own clearbox; a sub-box lays a framed plate behind a run
// of items, two deep at most. Main thread only.
#pragma once

constexpr int MAXSLIDERS = 100;

struct sliderslot {
    float knob;  // -999 empty
    int scroll;
};
extern sliderslot sliderslots[MAXSLIDERS];
// The slot the next new box takes its scroll state from, -1 none.
extern int chosenslider;
extern int saveddrag;

void clearslider(int n);
void saveslider(int n);
void useslider(int n);
void savedrag();
void restoredrag();
void resetdrag();

// Sub-box levels: -1 none, 0 the outer, 1 the inner.
struct subboxrec {
    int level = -1;
    int frame[2] = {-1, -1};  // the level's frame item
    int style[2] = {0, 0};
};
extern subboxrec subbox;

// The frame item's index, or -1 when two are open already (or no item).
int startsubbox(int style);
// The frame item's index, or -1 when none is open.
int endsubbox();
