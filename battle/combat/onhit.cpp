#include "battle/combat/onhit.h"

void weaponfx(int, int, int, int, int, int) {}
void applyifhiteffects(int, int, int, int, int, int, int, int) {}
void nextspellhits(int, int, int, int, int, int, int) {}
void harvestgem(int, int, int) {}
void addfatigue(int, int, int) {}
void interruptcast(int, int, int) {}
