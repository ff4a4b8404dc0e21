#include "magic/battle/areahit.h"

// Homes of least behaviour until the area effects land: nothing is booked
// and nobody moves.
void afterhit(int, int) {}
void battleteleport(int) {}
