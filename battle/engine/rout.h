// Routing units: a unit that breaks leaves the battle by the shortest way.
#pragma once

// Sets the unit to rout; 1 for a living unit, 0 for a dead one.
int rout(int unr);
