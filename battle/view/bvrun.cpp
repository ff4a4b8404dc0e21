// Homes of least behaviour until the battle viewer lands: no frame is
// drawn, a frame takes 10 ms, and there is no camera to reset.
#include "battle/view/bvrun.h"

void batviewframe() {}
int bv_speedms() { return 10; }
void batcamreset() {}
