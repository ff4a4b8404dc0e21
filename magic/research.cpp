/*
 * Answers a research cost of 0, whatever the argument.
 */
#include "magic/research.h"


int researchcost(int)
{
    return 0;
}
