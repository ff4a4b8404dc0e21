/*
 * Answers 0 to each query about shapes and land, whatever its arguments.
 */
#include "world/monshape.h"

int basemonster(int)
{
    return 0;
}

int shapeforland(int, int)
{
    return 0;
}

int monfitsland(int, int)
{
    return 0;
}

int sameshapechain(int, int)
{
    return 0;
}
