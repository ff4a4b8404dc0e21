/*
 * Gives fixed movement figures for any argument: 2 from the two maxap functions, 0 elsewhere.
 */
#include "world/speed.h"

int getmaxap(int) { return 2; }
int getmountedmaxap(int) { return 2; }
int getbasicmapmove(int) { return 0; }
int getmapmove(int) { return 0; }
int gmmap(int) { return 0; }
int flymapmove(int) { return 0; }
int mountflymapmove(int) { return 0; }
int getmountedmapmove(int) { return 0; }
