// Research prices.
#pragma once

// Points to reach a school level under the game's research setting; 0 for
// a level of 0 or below.
int researchcost(int level);
