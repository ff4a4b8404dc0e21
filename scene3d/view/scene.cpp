/*
 * Defines the scene settings, zeroed at start, and the ground switch.
 */
#include "scene3d/view/scene.h"

batatmosrec batatmos;
int groundhidden = 0;
