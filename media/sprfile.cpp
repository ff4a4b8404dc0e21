#include "media/sprfile.h"

int fetchspr(int, int, int)
{
    // Nothing can be loaded before the picture code exists.
    return 0;
}

const char *sprfilename(int file)
{
    if (file == 33) return "monster.trs";  // the unit sprite file
    return "";
}

int STBN(const char *, int)
{
    return -1;
}
