#include "battle/field/enchbattle.h"

void enchbattle(int) {}
int bfblast(int, int64_t, int, int, int, uint64_t, int, int, int, int) { return -1; }
int bfblastall(int, int64_t, int, int, int, uint64_t, int, int, int, int) { return -1; }
int bfvisuals(int, int, int, int) { return 1; }
