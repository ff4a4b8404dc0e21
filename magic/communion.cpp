#include "magic/communion.h"

// Communions are formed by the battle's spell casting; until that lands no
// unit leads one.
int iscommunionmaster(int, int)
{
    return 0;
}
