// What spending gems in a laboratory brings about: gems of most paths feed
// the month's nexus pool, the Ordeal by Fire burns the caster, and a great
// expense draws the attention of horrors (host/world/hordes.cpp).
#pragma once

// The consequences of a commander spending gems of a path in the
// laboratory; spell -2 for forging, -3 for empowerment. A negative
// commander stops the program ("hgu: bad cnr").
void hgu(int cnr, int path, int gems, int spell);
