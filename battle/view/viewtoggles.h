// The battle view's own switches, beside those the frame loop reads (bvsw)
// and those the scene reads (bvscene: damage dots, developer marks, the
// square under the mouse): what the screen shows and the camera's drift.
// The viewer screen writes them on the main thread. They persist from
// battle to battle for the whole run.
#pragma once

struct bvviewrec {
    int showround;    // "Combat round %d" on the screen
    int debugcoords;  // cursor and camera coordinates
    int clickused;    // the press went to a dialog or an edit: the field ignores it until released
    float camvel[3];  // sideways, depth and height drift of the camera
    int lastwheel;    // wheel position of the previous frame, -1 forgotten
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

// The switches, the scene's among them, as a fresh program has them.
void resetbvview();
// Stops the camera's drift and forgets the wheel.
void stopcamdrift();
