// Homes of least behaviour until the battle viewer lands: no frame is
// drawn, there is no camera to reset, and the banner before a watched
// battle starts it at once. A frame takes what the frame-rate setting allows.
#include "battle/view/bvrun.h"

#include "world/game/settings.h"

void batviewframe() {}
int bv_speedms() { return 1000 / (settings.maxfps > 0 ? settings.maxfps : 60); }
void batcamreset() {}
int getreadymessage(int, int, int, int) { return 1; }
