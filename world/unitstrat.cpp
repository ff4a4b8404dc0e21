/*
 * Answers with constants that ignore the unit: 0 nearly throughout, but 1 for castledefvalue and
 * siegevalue, and -1 from getunitnation, so that the answer cannot be taken for nation 0.
 */
#include "world/unitstrat.h"

// Least behaviour until the rules are filled in.
int getstealth(int) { return 0; }
int getupkeep(int) { return 0; }
int getundying(int) { return 0; }
int regenhp(int) { return 0; }
int getagingrate(int) { return 0; }
int getunitmaxage(int) { return 0; }
uint64_t getmonflags2(int) { return 0; }
int castledefvalue(int) { return 1; }
int siegevalue(int) { return 1; }
int getpatrolvalue(int) { return 0; }
int us(int) { return 0; }
int getshapeform(int) { return 0; }
int spellpen(int, int, int) { return 0; }
int getformationfighter(int) { return 0; }
int getunitnation(int) { return -1; }
