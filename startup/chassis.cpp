/*
 * Both functions ignore their arguments and simply return 0.
 */
#include "startup/chassis.h"

int pac(int, int, chassisparts *)
{
    return 0;
}

int monstr(int)
{
    return 0;
}
