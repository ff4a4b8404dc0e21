// Battle orders kept sound during the fight: units without an order take
// their squad's, commanders choose their own, and every 1280 ticks each
// side's orders lose targets that died, fled or became too risky to shoot.
#pragma once

// A squad member without an order takes the order of its squad.
void receiveorder(int unr);
// The commander chooses his own order; bebrave asks him to fight.
void giveselford(int cnr, int bebravearg);
// Cleans the orders of one side.
void removeobsoleteorders(int nation);
// Every unit of the side gets an order if it lacks one.
void ensuregoodorders(int nation);
// One step of an attack order; 1 when the unit acted or could try.
int order_attack(int unr, int target, int targetsquad);
// The square an attack heads for: the target's while it stands on the
// field, else that of its squad's first unit. With neither left in the
// battle the unit's order ends and the answer is false.
bool attacksquare(int unr, int target, int targetsquad, int *x, int *y);
// One step of a fire order: the shots of the unit's group, or a fallback.
int order_fire(int unr, int target, int targetsquad);
