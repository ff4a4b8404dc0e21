#include "battle/combat/farkill.h"

int farkillstep;
int farkillsteps;
int farkillarea;
uint8_t farkillstruck[250][250];

int efkr(int, int) { return 0; }
