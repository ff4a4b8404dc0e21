// What the gui step and the drawing read of the shown boxes: the outermost
// box's rectangle and its scroll-bar track, and the timer of its appearing.
// The box layout fills it; until boxes exist it says no box is shown.
#pragma once

struct boxrecord {
    int shown = 0;              // a box is on the screen
    float x = 0, y = 0, w = 0;  // lower-left corner and width, virtual units
    float visibleh = 0;         // the height shown
    float knoby = 0;            // the scroll-bar knob's y
    float tracktop = 0;         // the top of its track
    float tracklen = 0;         // the track's length
    int starttimer = 0;         // the box is appearing
    int starttime = 0;          // ticks when it began to appear
};
extern boxrecord outerbox;

// Puts the knob where the scroll position says.
void placeknob(int slot);
