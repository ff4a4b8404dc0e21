#include "magic/battle/blast.h"

int fieldblastchance = 0;
int fieldblastskip = 0;

// Home of least behaviour until the area effects land: nothing is struck.
int blastsquare(int, int, int, int, int64_t, int, int, uint64_t, uint64_t, int, int, int, int, int, int, int, int,
                int)
{
    return -1;
}
