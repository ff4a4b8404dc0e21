#include "battle/orders/target.h"

int gettarget(int, int, int, int, int) { return -1; }
int pickenemy(int player, int targtype, int unr, int mode) { return gettarget(player, targtype, unr, mode, 0); }
int autotarget(int) { return -1; }
int randomunitnear(int, int, int) { return -1; }
