#include "magic/monpath.h"

// Least behaviour until the rules are filled in.
void resetmonpaths()
{
}

int addmonpath(int, int, int)
{
    return 0;
}

int monpath(int, int)
{
    return 0;
}

monpathrow monpathlist[MONPATHROWS];
