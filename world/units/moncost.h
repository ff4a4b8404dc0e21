// What the computer players reckon a monster type costs.
#pragma once

// The recruitment cost of one unit of the type; 10 when none can be made.
int moncost(int mnr);
