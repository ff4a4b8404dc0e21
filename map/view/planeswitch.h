// Switching the plane the world map shows: each plane keeps the zoom the
// player left it at, so that going down into the caves and back up again
// finds the surface as it was.
#pragma once

#include <array>

#include "world/provinces/plane.h"

// The zoom each plane was left at; 0 none yet.
extern std::array<float, MAXPLANES> planezoomkept;

// The zoom that shows the plane's picture as a whole is first seen: the
// plane's own automatic zoom once the map has one, else the zoom at which
// the picture's height fills the screen.
float planeautozoom(int p);

// Makes plane p (0..9) the one the map shows, when it differs from the
// active plane or a switch was forced: the active plane's zoom is kept, the
// new plane's automatic zoom taken and its kept zoom restored, the screen
// particles dropped. -1 only forces the next call to switch even to the same
// plane; any other call clears the force. A plane of 10 or more stops the
// program ("sap: bad pn").
void sap(int p);
