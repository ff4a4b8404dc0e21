// Homes of least behaviour until melee lands: nobody strikes or tramples.
#include "battle/combat/melee.h"

int groupmelee(int, int, int) { return 0; }
int batmelee(int) { return 0; }
bool cantrample(int, int, int) { return false; }
int trample(int, int, int) { return 0; }
