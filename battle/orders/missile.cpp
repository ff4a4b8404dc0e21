// Homes of least behaviour until missile fire lands: nothing is shot.
#include "battle/orders/missile.h"

int shoot(int, int) { return 0; }
int fire(int, int, int) { return -2; }
