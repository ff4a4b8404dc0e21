#include "battle/orders/target.h"

// Home of least behaviour until target choice lands: no target is found,
// so every caller keeps the order it had.
int gettarget(int, int, int, int, int)
{
    return -1;
}
