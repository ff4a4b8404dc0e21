/*
 * Defines three tunable rule constants with their built-in starting values.
 */
#include "world/game/gameconst.h"

int32_t researchscale = 3;
int32_t deathdeath = 20;
int32_t startresearch = 50;
