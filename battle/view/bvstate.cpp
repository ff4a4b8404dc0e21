/*
 * Starts the shared view state idle: nothing shown, no field, flash off.
 */
#include "battle/view/bvstate.h"

int battleshown = 0;
bfplacerec bfplace = {-1, -1};
flashrec flashstate = {0, 0, 0, 1, 1, 1};
int camshake = 0;
std::mutex flashlock;
