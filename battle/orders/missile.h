// Missile fire: aiming, shooting, where a missile lands, and a longer
// weapon turning a melee blow aside.
#pragma once

// Starts aiming at the target: the number of weapons that can fire, a
// weapon that skips this round counting 10 (0 none, -1 bad call).
int shoot(int unr, int target);
// Fires the aimed shot of the unit and its group: the best result; -1 a
// bad call or a target off the field, -2 nothing fired.
int fire(int unr, int target, int aim);
// As fire, for the unit alone.
int shootforreal(int unr, int target, int share);
// Leads a moving target: the aim square goes to *ax, *ay; 1 (0 bad call).
int antic(int shooter, int target, int speed, int *ax, int *ay);
// Fires one ranged weapon slot at a square: the missiles that landed.
int fireweapon(int unr, int slot, int x, int y);
// One missile from the unit at a square: 1 when it landed on the field.
int ssq(int unr, int wnr, int x, int y, int range);
// Where a missile of precision prec lands: a random unit of the landing
// square or -1; the square goes to *ox, *oy.
int hitwhere(int prec, int fx, int fy, int ax, int ay, int range, int *ox, int *oy);
// 0 not repelled, 1 repelled (or the attacker died of it), 2 not repelled
// but the attacker was hurt.
int repel(int attacker, int slot, int defender);
