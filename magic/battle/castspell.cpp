#include "magic/battle/castspell.h"

// Home of least behaviour until battle casting lands: nothing is cast.
int castspell(int, int, int, int, int, int, int)
{
    return 0;
}
