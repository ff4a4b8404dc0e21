// The battle view's own switches and clock, beside those the frame loop
// reads (bvsw): what the scene and the overlays draw, the square under the
// mouse, the camera's drift and the animation clock. The viewer screen
// writes them on the main thread; the scene reads them there too. They
// persist from battle to battle for the whole run.
#pragma once

struct bvviewrec {
    int damagedots;   // red dots under damaged units on coloured squares
    int showround;    // "Combat round %d" on the screen
    int debugcoords;  // cursor and camera coordinates
    int debugunits;   // developer marks on units and squares
    int clickused;    // the press went to a dialog or an edit: the field ignores it until released
    int hoverx, hovery;  // battlefield square under the mouse, -1 none
    float camvel[3];  // sideways, depth and height drift of the camera
    int lastwheel;    // wheel position of the previous frame, -1 forgotten
    int animticks;    // the clock in milliseconds
    int animframe;    // (animticks / 256) mod 4
    float animwave;   // triangle wave 0..1..0 over 2048 ms
};
extern bvviewrec bvview;

// Where the battle camera stood at the last frame of the view, for the
// battle's own reads (the sounds' stereo position): the view copies it while
// it holds the battle lock, between two ticks, so the battle thread never
// reads the camera the frame loop is moving. valid 0 without a view.
struct bvcamsnaprec {
    int valid;
    float x;
};
extern bvcamsnaprec bvcamsnap;

// The switches as a fresh program has them.
void resetbvview();
// Sets the animation clock from the tick count in milliseconds.
void setanimclock(int ms);
// Stops the camera's drift and forgets the wheel.
void stopcamdrift();
