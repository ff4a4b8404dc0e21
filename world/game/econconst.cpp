/*
 * Defines the province economy's tunable numbers and a reset that assigns each its starting value
 * again. Each default stands twice, in its definition and in resetecconst, so change both
 * together.
 */
#include "world/game/econconst.h"

int32_t poppergold = 100;
int32_t resourcemult = 100;
int32_t supplymult = 100;
int32_t unresthalfinc = 50;
int32_t unresthalfres = 100;
int32_t turmoilincome = 3;
int32_t deathincome = 1;
int32_t deathsupply = 10;
int32_t slothincome = 3;
int32_t slothresources = 15;
int32_t coldincome = 5;
int32_t coldsupply = 10;

void resetecconst()
{
    poppergold = 100;
    resourcemult = 100;
    supplymult = 100;
    unresthalfinc = 50;
    unresthalfres = 100;
    turmoilincome = 3;
    deathincome = 1;
    deathsupply = 10;
    slothincome = 3;
    slothresources = 15;
    coldincome = 5;
    coldsupply = 10;
}
