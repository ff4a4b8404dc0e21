// The price of research: points to reach each level of a school.
#pragma once

// Points to reach a school level under the game's research setting; 0 for
// a level of 0 or below, and level 9's price above 9.
int researchcost(int level);
