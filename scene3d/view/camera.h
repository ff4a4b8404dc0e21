// The one camera that looks at the 3D world in every display mode that shows
// it, and the rectangle of ground cells it can see. The frame loop and the
// camera steering fill them; the terrain, tree, particle and weather drawing
// read them.
#pragma once

struct camerarec {
    float x, y, z;        // position, GL axes with y up
    float pitch;          // degrees about x; positive looks down
    float yaw;            // degrees about y
    float roll;           // kept along the intro path, not applied to the view
    float ox, oy, oz;     // added to the position for the view; oy is the eye height
};
extern camerarec camera;

// The visible ground rectangle in cells; the drawing Parts treat x1 and z1
// as inclusive.
struct viewrectrec {
    int x0, z0, x1, z1;
};
extern viewrectrec viewrect;

// The scene's fog end: the far edge of what the 3D view shows.
extern float scenefogend;
