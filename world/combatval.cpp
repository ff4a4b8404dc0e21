/*
 * Answers with fixed numbers whatever unit is asked about: 1 for maximum hit points, the two sizes
 * and unitmrs, 0 for the rest. Morale goes through getmaxmorale, so it follows any change there.
 */
#include "world/combatval.h"

int xplevel(int) { return 0; }
int woundpct(int) { return 0; }
int getsizediff(int) { return 0; }
int getdef(int, int) { return 0; }
int getatt(int) { return 0; }
int getstr(int) { return 0; }
int getprec(int) { return 0; }
int getmr(int) { return 0; }
int getmaxhp(int) { return 1; }
int getmaxmorale(int, int) { return 0; }
int getmorale(int unr) { return getmaxmorale(unr, 0); }
int getenc(int, int) { return 0; }
int mountsizeenc(int) { return 0; }
int getsize(int) { return 1; }
int getmountedsize(int) { return 1; }
int unitmrs(int) { return 1; }
void setsquadcache(int) {}
