/*
 * Starts the camera at the origin and the fog end at 100.
 */
#include "gui/view3d.h"

camerarec camera = {0, 0, 0, 0, 0};
float scenefogend = 100.0f;
