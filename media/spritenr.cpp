#include "media/spritenr.h"

int spritenr(int, int)
{
    return 0;
}
