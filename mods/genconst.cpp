/*
 * Holds game-wide rule numbers as plain globals that one call puts back to their defaults.
 */
#include "mods/genconst.h"

// Each default is repeated in resetgeneral: change both, or the value differs after the first
// reset.
int32_t eventisrare = 15;
int32_t turmoilevents = 2;
int32_t misfortune = 10;
int32_t luckevents = 5;
int32_t tempscalecap = 3;
int32_t arenagold = 500;
int32_t arenagems = 25;
int32_t turmoilunrestval = 1;
int32_t unrestdecay = 1;
int32_t popgrowth = 20;
int32_t designpoints = 600;
int32_t designpoints2 = 550;
int32_t capitalconst = 4000;
int32_t startconst = 60;
int32_t throneconst = 1200;

void resetgeneral()
{
    resetecconst();
    // researchscale, deathdeath and startresearch are reset here too, though not defined above.
    researchscale = 3;
    deathdeath = 20;
    eventisrare = 15;
    turmoilevents = 2;
    misfortune = 10;
    luckevents = 5;
    startresearch = 50;
    tempscalecap = 3;
    arenagold = 500;
    arenagems = 25;
    turmoilunrestval = 1;
    unrestdecay = 1;
    popgrowth = 20;
    designpoints = 600;
    designpoints2 = 550;
    capitalconst = 4000;
    startconst = 60;
    throneconst = 1200;
}
