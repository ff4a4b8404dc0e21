// State of game creation that the world reset empties.
#pragma once

extern int highestngnation;  // highest nation placed so far, -1 none
extern int ngstartland;      // start province being placed, -1 none
extern int ngcurnation;      // nation being set up, -1 none
extern int randomgoddesign; // a random pretender is being designed for a computer nation
