#include "battle/engine/roundfx.h"

void roundeffects(int, int) {}
void countfield() {}
void countmages() {}
int fieldcountof(int) { return 0; }
int enemycount(int) { return 0; }
int castallout(int) { return 1; }
