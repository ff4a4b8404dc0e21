// The province's dominion screen (mode 0) and its weather and dominion
// screen (mode 1, opened from the battle view).
#pragma once

void provdominfo(int nation, int prov, int mode);
