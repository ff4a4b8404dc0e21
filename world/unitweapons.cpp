/*
 * Answers as if no unit had body parts or weapons: counts and weapon numbers are 0, shortestlength
 * is 100, and weaponattrdef hands back the caller's default. Output pointers may be null and are
 * otherwise set to 0.
 */
#include "world/unitweapons.h"

int armcount(int, int *total) { if (total) *total = 0; return 0; }
int headcount(int) { return 0; }
int nbrheads(int) { return 0; }
int losthead(int) { return 0; }
int eyecount(int, int *total) { if (total) *total = 0; return 0; }
int gmw(int, int) { return 0; }
int getitemweapon(int, int) { return 0; }
int getmissileweapon(int, int *range, int *shots) { if (range) *range = 0; if (shots) *shots = 0; return 0; }
int weaponrange(int, int) { return 0; }
int weaponlength(int, int) { return 0; }
int shortestlength(int) { return 100; }
int gwa(int, int) { return 0; }
int extraweapons(int) { return 0; }
int weaponattr(int, ukey) { return 0; }
int weaponattrdef(int, ukey, int def) { return def; }
void setweaponattr(int, ukey, int) {}
int weaponflagtest(int, int, int) { return 0; }
