// Screen positions on the map run with y downwards, as the picture's rows
// do; the window's drawing, whose y runs upwards, turns them over.
//
// The world map's view: the rectangle of the screen it is drawn in, the
// picture point at its centre and the zoom, remembered around jumps so that
// the screen particles stay on their provinces, and the colour behind map
// labels. The window's screens draw and move it; everything here is plain
// numbers, so the rules of the view are the same with or without a window.
#pragma once

struct mapviewrec {
    float view[4];        // x, y, w, h of the view in virtual-screen units
    int viewfull;         // 1 when the view is the whole virtual screen
    float cx, cy;         // picture point at the centre of the view
    float zoom;           // screen units per picture pixel
    float planezoom;      // the active plane's automatic zoom
    int sw, sh;           // virtual screen size
    int draww, drawh;     // drawable size, the centre the screen particles zoom around
    float savedcx, savedcy, savedzoom;
    int savedplane;
    float labelshadow[4];
    int loaded;           // a world map is shown
    int request;          // the frame sets the view to the whole screen
};
extern mapviewrec mapv;

// Sets the view rectangle inside a virtual screen of sw x sh.
void setmapview(float x, float y, float w, float h, int sw, int sh);
void savemapview();
// Moves the screen particles by the view's change since savemapview, or
// clears them when the plane changed.
void restoremapview();
// White behind a dark label colour, else black; alpha 0.7.
void setlabelshadow();

// The effect clock: set for about 50 frames a second, whatever the frame
// rate, so that the heavy province effects emit at a steady pace.
struct effecttickrec {
    int fire;
    int countdown;
};
extern effecttickrec effectclock;
// Advances the clock by one frame of ms milliseconds.
void effecttick(int ms);
