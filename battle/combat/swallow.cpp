#include "battle/combat/swallow.h"

void swallow(int, int, int) {}
void releaseswallowed(int) {}
void swalloweffect(int) {}
int killslaves(int, int) { return 0; }
int damageslaves(int, int) { return 0; }
void blessunit(int) {}
