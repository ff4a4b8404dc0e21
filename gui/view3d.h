// What the 3D scene's drawing reads of the view: the camera and the fog end
// of the scene settings. The camera code and the scene set-up fill them.
#pragma once

struct camerarec {
    float x, y, z;     // position
    float yaw, pitch;  // degrees
};
extern camerarec camera;

// The scene's fog end: the far edge of what the 3D view shows.
extern float scenefogend;
