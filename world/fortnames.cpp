#include "world/fortnames.h"

// The fort table and the nations' fort choices come with the nation and fort
// lookups; until then every fort is nameless, takes no time, and every
// nation builds the plain fort type 1.
const char *fortname(int)
{
    return "";
}

int fortbuildtime(int)
{
    return 0;
}

int nationforttype(int, int)
{
    return 1;
}
