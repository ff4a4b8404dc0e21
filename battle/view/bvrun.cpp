// Homes of least behaviour until the battle viewer lands: no frame is
// drawn, a frame takes 10 ms, there is no camera to reset, and the banner
// before a watched battle starts it at once.
#include "battle/view/bvrun.h"

void batviewframe() {}
int bv_speedms() { return 10; }
void batcamreset() {}
int getreadymessage(int, int, int, int) { return 1; }
