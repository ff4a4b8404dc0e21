// What spending gems in a laboratory brings about: the laboratory-use count
// of the month grows by the gems spent. (Accidents in the laboratory come
// with the horrors of the world's month.)
#pragma once

// The consequences of a commander spending gems of a path in the
// laboratory; spell -2 for forging, -3 for empowerment.
void hgu(int cnr, int path, int gems, int spell);
