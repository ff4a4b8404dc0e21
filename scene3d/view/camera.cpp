/*
 * Defines the camera, visible rectangle and fog end with start values.
 */
#include "scene3d/view/camera.h"

camerarec camera = {};
viewrectrec viewrect = {0, 0, 9999, 9999};
float scenefogend = 100.0f;
