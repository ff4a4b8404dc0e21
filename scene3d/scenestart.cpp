/*
 * Passes the start-up call for the tree sprites on to treeatlas.
 */
#include "scene3d/scenestart.h"

#include "scene3d/terrain/terrgrid.h"

void inittreesprites() { treeatlas(); }

