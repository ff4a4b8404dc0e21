// What a unit strikes and shoots with: the weapons of its monster type as
// its commander's items replace or add to them, the body parts that limit
// them, and the attack, length and range of each.
#pragma once

#include "world/tables/attrkeys.h"

// Arms left; *total (may be null) gets the arms the body has.
int armcount(int unr, int *total);
int headcount(int unr);
int nbrheads(int unr);
int losthead(int unr);
// Eyes left; *total (may be null) gets the eyes the body has.
int eyecount(int unr, int *total);

// The n-th weapon (from 0) the unit strikes with, 0 when none.
int gmw(int unr, int n);
// The weapons the unit strikes with, in gmw's order, at most cap of them;
// the number stored. One look for a rule that walks them all.
int meleeweaponset(int unr, int *out, int cap);
// The n-th missile weapon, 0 when none.
int getitemweapon(int unr, int n);
// The missile weapon the unit fires now (0 none); *range and *shots (may be
// null) get its range and the shots left for it.
int getmissileweapon(int unr, int *range, int *shots);
int weaponrange(int unr, int n);
int weaponlength(int unr, int wnr);
// Shortest length among the unit's weapons, 100 when it has none.
int shortestlength(int unr);
// Attack with the n-th weapon.
int gwa(int unr, int n);
// Wielded weapons beyond the first.
int extraweapons(int unr);

// Weapon attribute lookups: the value of the first pair with the key, 0 (or
// def) when absent.
int weaponattr(int wnr, ukey key);
int weaponattrdef(int wnr, ukey key, int def);
// Replaces the key's value or appends the pair (weapons 1..3999).
void setweaponattr(int wnr, ukey key, int value);
// Whether a weapon is a plain mundane one for the test mode's purpose (the
// second argument is unused).
int weaponflagtest(int wnr, int unused, int mode);
// Whether a weapon of the unit takes the gift of the flag word A bit: 23
// flaming and 50 poisoned missiles (its missile weapons, items' included),
// 51 shattering hammers (the blunt and edged weapons it strikes with). 0
// when one does, 1 when none does or the bit names no such gift.
int hasweaponfor(int unr, int flagbit);
